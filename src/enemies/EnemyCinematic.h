#pragma once
// Freezes an enemy while a cinematic moves it: every call does nothing.
#include "enemies/IEnemyState.h"

class EnemyCinematic : public IEnemyState {
public:
    void OnEnterState(EnemyController&) override {}
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
