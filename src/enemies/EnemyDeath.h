#pragma once
// The state of a dead enemy: its death feedback and animation. The corpse stops interacting when
// the feedback completes.
#include "enemies/IEnemyState.h"

class EnemyDeath : public IEnemyDeath {
public:
    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
