#pragma once
// Returns the enemy to idle at once, where it stands (unless it is outside its maximum-follow
// range, where it waits for a transition).
#include "enemies/IEnemyState.h"

class EnemyResetAggro : public IEnemyReset {
public:
    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
