/*
 * Starts one timer on each enable and stops it on disable. The timer and the trigger exit both end
 * in Despawn, which stores the enemy in the current pool or, without a pool, deactivates it.
 */
#include "enemies/DespawnRange.h"

#include "enemies/EnemyController.h"
#include "enemies/EnemyPool.h"
#include "platform/animation/animation.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(DespawnRange);

void DespawnRange::OnEnable()
{
    EC = GetComponentInParent<EnemyController>(true);
    StopRoutine(timer_);
    timer_ = StartRoutine(Timer());
}

void DespawnRange::OnDisable() { StopRoutine(timer_); }

uv::Routine DespawnRange::Timer()
{
    co_await uv::WaitForSeconds{static_cast<float>(maxTimeDespawn)};
    // Cleared before Despawn, so that a disable caused by it does not try to stop the routine that
    // is still running.
    timer_ = {};
    Despawn();
}

void DespawnRange::OnTriggerExit(uv::Collider& other)
{
    if (other.Tag() != Tags::SpawnLimit) return;
    EnemyController* ec = EC.Get();
    if (ec == nullptr || !ec->isDeath()) return;
    const uv::Animator* anim = ec->EnemyAnim.Get();
    // An exit during the death animation is ignored; the timer still brings the corpse back later.
    if (anim != nullptr && anim->IsInState("Enemy_Muerte_0")) return;
    Despawn();
}

void DespawnRange::Despawn()
{
    EnemyController* ec = EC.Get();
    if (ec == nullptr) return;
    if (EnemyPool* pool = EnemyPool::current()) {
        pool->StoreEnemy(ec->GetObject());
    } else {
        ec->GetObject().SetActive(false);
    }
}
