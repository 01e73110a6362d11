#pragma once
// Dashes at the player: a wind-up, then an impulse towards where the player stood, on the dash layer
// with the charge area on, then a pause and back to movement. The hit box is larger while the
// enemy is in this state.
#include <cstdint>
#include <memory>

#include "enemies/IEnemyState.h"
#include "platform/core/routine.h"

class EnemyCharge : public IEnemyAttack {
public:
    /// Degrees, worked out on entry.
    float ChargeDirection = 0;
    float ChargeForce = 5;
    int32_t ChargeDamage = 1;
    float PreChargeTime = 0.2f;
    float ChargeTime = 0.5f;
    float PostChargeTime = 0.1f;
    bool isCharging = false;

    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    /// Shrinks the hit box back (only what this state grew).
    void OnExitState() override;

private:
    uv::Routine Charge(std::shared_ptr<IEnemyState> hold);
    void Grow(float amount);
    bool grown_ = false;
};
