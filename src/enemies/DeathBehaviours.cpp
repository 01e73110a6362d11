/*
 * Carries out the entry into two death states. The plain one plays its feedback and animation; the
 * kamikaze one also starts a routine that waits, widens the hit box as a trigger while the
 * explosion lasts, then ends the trigger, stops the body's simulation and deactivates the enemy.
 */
#include <string>

#include "enemies/EnemyController.h"
#include "enemies/EnemyDeath.h"
#include "enemies/EnemyImpactDamage.h"
#include "enemies/KamikazeDeath.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

void EnemyDeath::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    PlayStateFeedback();
    EC->PlayAnimation("Enemy_Muerte_0");
}

void KamikazeDeath::OnEnterState(EnemyController& controller)
{
    uv::log::Info("death 6");
    EC = &controller;
    // A second entry while an explosion is pending must not start another routine.
    if (isCharging) return;
    uv::log::Info("death 7");
    isCharging = true;
    if (auto* hitBox = EC->ImpactDamage.Get()) hitBox->ImpactDamage = ExplotionDamage;
    EC->PlayAnimation("Enemy_Explode_0");
    EC->wasKamikaze = true;
    // The routine holds a shared pointer to this state, which keeps it alive across the waits even
    // if the controller replaces its death state.
    EC->StartRoutine(Explode(shared_from_this()));
}

uv::Routine KamikazeDeath::Explode(std::shared_ptr<IEnemyState> hold)
{
    (void)hold;
    PlayStateFeedback();
    uv::log::Info("death 8");
    uv::log::Info(std::to_string(ExplotionDamage));
    co_await uv::WaitForSeconds{PreExplotionTime};
    // The size in the stats wins; the copied field serves only an enemy without stats.
    const float width = EC->enemyStats ? static_cast<float>(EC->enemyStats->ExplotionSize) : ExplotionSize;
    if (auto* capsule = EC->HitBoxCollider()) {
        capsule->SetTrigger(true);
        capsule->SetSize({width, 1});
    }
    uv::log::Info("death 9");
    co_await uv::WaitForSeconds{ExplotionTime};
    if (auto* capsule = EC->HitBoxCollider()) {
        capsule->SetTrigger(false);
        capsule->SetSize({1, 1});
    }
    isCharging = false;
    uv::log::Info("death 10");
    if (auto* body = EC->rb.Get()) body->SetSimulated(false);
    EC->DeactiveEnemy();
}
