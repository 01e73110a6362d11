#pragma once
// The explosion attack: the enemy primes itself (touching it now costs the explosion's damage), its
// hit box swells into a trigger of the explosion's width, then it dies and its corpse stops.
#include <cstdint>
#include <memory>

#include "enemies/IEnemyState.h"
#include "platform/core/routine.h"

class EnemyKamikaze : public IEnemyAttack {
public:
    float PreExplotionTime = 0;
    float ExplotionTime = 0;
    float ExplotionSize = 0;
    int32_t ExplotionDamage = 0;
    bool isCharging = false;

    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}

private:
    uv::Routine Charge(std::shared_ptr<IEnemyState> hold);
};
