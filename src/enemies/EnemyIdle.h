#pragma once
// An enemy that waits for the player: it only shows its idle animation.
#include "enemies/IEnemyState.h"

class EnemyIdle : public IEnemyState {
public:
    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
