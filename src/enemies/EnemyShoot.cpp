/*
 * Entering the state starts a timed routine: a wind-up, one pooled bullet aimed at the player's
 * hit box, two pauses, then back to movement. isShooting spans the whole routine, so entering
 * again meanwhile replays the feedback but starts no second shot. Death cancels the shot and the
 * return to movement, not the waits.
 */
#include "enemies/EnemyShoot.h"

#include <cmath>
#include <string>

#include "enemies/EnemyController.h"
#include "platform/core/object.h"
#include "player/BulletObject.h"
#include "player/BulletsPool.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "vocabulary/GameVocabulary.h"

void EnemyShoot::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    PlayStateFeedback();
    if (isShooting) return;
    isShooting = true;
    EC->PlayAnimation("Enemy_Attack_0");
    EC->StartRoutine(Shooting(shared_from_this()));
}

uv::Routine EnemyShoot::Shooting(std::shared_ptr<IEnemyState> hold)
{
    (void)hold;
    co_await uv::WaitForSeconds{preShoot};
    if (!EC->isDeath()) Fire();
    co_await uv::WaitForSeconds{fireRate};
    co_await uv::WaitForSeconds{postShoot};
    // Cleared before the transition, or an attack entered from it would stop at the guard in
    // OnEnterState.
    isShooting = false;
    if (!EC->isDeath()) EC->GoToMovement();
}

void EnemyShoot::Fire()
{
    uv::Object* point = EC->ShootingPoint.Get();
    PlayerManager* pm = PlayerManager::current();
    uv::Object* aim = pm != nullptr && pm->PC != nullptr ? pm->PC->HitCollider.Get() : nullptr;
    BulletsPool* pool = BulletsPool::current();
    // Tested before GetBullet, so a shot that cannot be aimed takes nothing from the pool; the
    // pauses still run.
    if (point == nullptr || aim == nullptr || pool == nullptr) return;
    const uv::Vec2 d = aim->Position() - point->Position();
    // The angle in degrees from the positive x axis: d = (0, 2) gives 90.
    const float angle = std::atan2(d.y, d.x) * uv::kRadToDeg;
    uv::Object* bullet = pool->GetBullet();
    if (bullet == nullptr) return;
    if (auto* b = bullet->GetComponent<BulletObject>()) {
        b->ExtraDamageModifier = enemyDamage;
        b->stats = Bullet;
    }
    // Tag, rotation and position are set while preparing the bullet, so it becomes active already
    // aimed and in place.
    bullet->SetTag(std::string(Tags::EnemyBullet));
    bullet->SetRotation(angle);
    bullet->SetPosition(point->Position());
    bullet->SetActive(true);
    PlayStateFeedback();
}
