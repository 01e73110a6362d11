#pragma once
// The death of the exploding kind: it blows up as it dies, so killing it before it reaches the
// player still hurts a player who touches it during the explosion.
#include <cstdint>
#include <memory>

#include "enemies/IEnemyState.h"
#include "platform/core/routine.h"

class KamikazeDeath : public IEnemyDeath {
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
    uv::Routine Explode(std::shared_ptr<IEnemyState> hold);
};
