#pragma once
// Stands where it is; only the attack range makes it act. Losing the player changes nothing.
#include "enemies/IEnemyState.h"

class EnemyTurret : public IEnemyMovement {
public:
    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
    void AggroPlayer() override {}
    void LoseAgro() override {}
};
