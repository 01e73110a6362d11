#pragma once
// Fires one bullet from the bullet pool at the player's hit box: a wind-up, the shot, the fire-rate
// pause and a last pause, then back to movement.
#include <cstdint>
#include <memory>

#include "enemies/IEnemyState.h"
#include "items/BulletStats.h"
#include "platform/content/resources.h"
#include "platform/core/routine.h"

class EnemyShoot : public IEnemyAttack {
public:
    bool isShooting = false;
    uv::AssetRef<BulletStats> Bullet;
    /// Extra damage given to each bullet.
    int32_t enemyDamage = 0;
    float preShoot = 0;
    float fireRate = 0;
    float postShoot = 0;

    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}

private:
    uv::Routine Shooting(std::shared_ptr<IEnemyState> hold);
    void Fire();
};
