#pragma once
// Stands guard where it is until the player comes into its attack range.
#include "enemies/IEnemyState.h"

class EnemyPatroll : public IEnemyMovement {
public:
    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
    void AggroPlayer() override {}
    void LoseAgro() override {}
};
