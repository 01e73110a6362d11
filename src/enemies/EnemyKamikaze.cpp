/*
 * Primes the enemy on entry and leaves the rest to a routine that waits, widens the hit box, waits
 * again and kills the enemy. isCharging keeps a second entry from starting another blast.
 */
#include "enemies/EnemyKamikaze.h"

#include "enemies/EnemyController.h"
#include "enemies/EnemyImpactDamage.h"
#include "platform/physics/physics.h"

void EnemyKamikaze::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    Player = EnemyController::PlayerObject();
    if (isCharging) return;
    PlayStateFeedback();
    isCharging = true;
    if (auto* hitBox = EC->ImpactDamage.Get()) hitBox->ImpactDamage = ExplotionDamage;
    EC->PlayAnimation("Enemy_Explode_0");
    EC->wasKamikaze = true;
    EC->StartRoutine(Charge(shared_from_this()));
}

// The routine holds a shared pointer to its own state, which may be replaced in the controller
// while it waits.
uv::Routine EnemyKamikaze::Charge(std::shared_ptr<IEnemyState> hold)
{
    (void)hold;
    co_await uv::WaitForSeconds{PreExplotionTime};
    const float width = EC->enemyStats ? static_cast<float>(EC->enemyStats->ExplotionSize) : ExplotionSize;
    if (auto* capsule = EC->HitBoxCollider()) {
        capsule->SetTrigger(true);
        capsule->SetSize({width, 1});
    }
    co_await uv::WaitForSeconds{ExplotionTime};
    if (auto* capsule = EC->HitBoxCollider()) {
        capsule->SetTrigger(false);
        capsule->SetSize({1, 1});
    }
    isCharging = false;
    // Takes exactly the health left, so it reaches 0; wasKamikaze makes that a death.
    EC->DamageEnemy(EC->ActHealth());
    if (auto* body = EC->rb.Get()) body->SetSimulated(false);
    EC->DeactiveEnemy();
}
