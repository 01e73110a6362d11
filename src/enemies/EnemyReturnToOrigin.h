#pragma once
// Walks the enemy back to its origin with the path-following agent and idles there (unless it is
// still outside its maximum-follow range, where it waits for a transition).
#include "enemies/IEnemyState.h"

class EnemyReturnToOrigin : public IEnemyReset {
public:
    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override;
    void PhysicsUpdate() override {}
    void OnExitState() override {}

protected:
    void originReach();
};
