// The enemy's health: the health check, hits, trail hits, the white flash, death and drops.
#include <string>

#include "enemies/DespawnRange.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyDeath.h"
#include "enemies/EnemyHealthBar.h"
#include "enemies/EnemyImpactDamage.h"
#include "enemies/EnemySpawn.h"
#include "enemies/KamikazeDeath.h"
#include "flow/ScriptsTools.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "world/Drops.h"

// Every change of health but Kill's goes through here. The old health stays in _actHealth until
// the checks are done, because the flash is only for a drop: 30 to 20 flashes, 20 to 30 does not.
// A value above the maximum is cut back to it, and the bar gets a fraction, so 30 of 120 shows as
// 0.25.
void EnemyController::CheckHealth(int32_t value)
{
    const int32_t maxHealth = enemyStats ? enemyStats->MaxHealth : 0;
    if (value <= 0) {
        if (dynamic_cast<EnemySpawn*>(AttackState.get()) != nullptr && !wasKamikaze) {
            OnPlayerEnterAttack();  // the spawner bursts instead of dying
        } else {
            _isDeath = true;
            Death();
        }
    } else if (value < _actHealth && !wasKamikaze && !_isDeath) {
        if (auto* f = DamageFeedback.Get()) f->PlayFeedbacks();
        StartRoutine(DamageFeedbackWhite());
    }
    _actHealth = value;
    if (uv::Object* bar = EnemyHealthBar.Get()) bar->SetActive(true);
    if (_actHealth > maxHealth) _actHealth = maxHealth;
    if (!_isDeath) {
        if (auto* bar = enemyHealthBar.Get())
            bar->UpdateBar(ScriptsTools::MapValues(static_cast<float>(_actHealth), 0, static_cast<float>(maxHealth), 0, 1));
    }
}

// A primed enemy is not sent back to its movement by a hit, and once dead it ignores hits. Waking
// comes before the health check, so a hit that kills an idle enemy still ends in the death state.
void EnemyController::DamageEnemy(int i)
{
    if (wasKamikaze) {
        if (_isDeath) return;
    } else if (_actState == idleState) {
        OnPlayerEnterAggro();  // a hit wakes an idle enemy
    }
    CheckHealth(_actHealth - i);
}

void EnemyController::Kill()
{
    if (_isDeath) return;
    // Stops a blast under way along with any flash; a sprite caught white gets its default
    // material back from the state switch in Death.
    StopAllRoutines();
    // Cleared so that Death takes its plain branch, which also stops the body.
    wasKamikaze = false;
    if (dynamic_cast<EnemyDeath*>(enemyDeath.get()) == nullptr) {
        // Until the next activation rebuilds it, this enemy dies like any other.
        enemyDeath = std::make_shared<EnemyDeath>();
        enemyDeath->StateFeedback = DeathFeedback;
    }
    // Written directly, since CheckHealth would let a spawner burst at zero.
    _actHealth = 0;
    _isDeath = true;
    Death();
}

void EnemyController::TrailDamage(int i)
{
    if (_isDeath || !canTrailDamage) return;
    // The gate is per enemy, so several trail pieces touching it at once still count as one hit.
    // Unlike DamageEnemy, this does not wake an idle enemy.
    canTrailDamage = false;
    CheckHealth(_actHealth - i);
    StartRoutine(TrailDamageCD());
}

uv::Routine EnemyController::TrailDamageCD()
{
    co_await uv::WaitForSeconds{0.5f};
    canTrailDamage = true;
}

// With the default 4 repetitions of two 0.1 s halves a flash lasts 0.8 s. The sprite is looked up
// again after each wait, as it may be gone by then.
uv::Routine EnemyController::DamageFeedbackWhite()
{
    for (int32_t i = 0; i < DamageWhiteRepetitions; ++i) {
        if (auto* sprite = EnemySprite.Get()) sprite->SetMaterial(WhiteMaterial);
        co_await uv::WaitForSeconds{DamageWhiteTime};
        if (auto* sprite = EnemySprite.Get()) sprite->SetMaterial(OriginalMaterial);
        co_await uv::WaitForSeconds{DamageWhiteTime};
    }
}

void EnemyController::Death()
{
    uv::log::Info("death 1");
    ActBehaviour = EnemyBehaviours::Death;
    const bool kamikazeDeath = dynamic_cast<KamikazeDeath*>(enemyDeath.get()) != nullptr;
    if (wasKamikaze) {
        uv::log::Info("death 3");
        ActState(enemyDeath);
        if (auto* f = DeathFeedback.Get()) f->PlayFeedbacks();
    } else {
        uv::log::Info("death 2");
        ActState(enemyDeath);
        StopRoutine(AttackCoroutine);
        // EnemyKamikaze::Charge stops the body and calls DeactiveEnemy itself when its blast ends,
        // so neither is arranged here for a KamikazeDeath.
        if (!kamikazeDeath) {
            if (auto* body = rb.Get()) body->SetSimulated(false);
        }
    }
    if (!kamikazeDeath) {
        // Once per enemy: the corpse stops interacting when its death feedback is over.
        if (auto* f = DeathFeedback.Get(); f != nullptr && !deathListener_)
            deathListener_ = f->onComplete.AddListener([this] { DeactiveEnemy(); });
    }
    uv::log::Info("death 4");
    IsTarget(false);
    DropItems();
}

void EnemyController::DropItems()
{
    if (!enemyStats || !enemyStats->drop) return;
    // The body moves while the root stays at the origin, so loot falls where the body is.
    uv::Object* body = _EnemyObject.Get();
    const uv::Vec2 at = body != nullptr ? body->Position() : GetObject().Position();
    Drops::SpawnItems(enemyStats->drop->GetItems(), at, GetObject().Scene());
}

// Reached from the death feedback's end or from Charge. The object is reused, so what is switched
// off here has to be switched on again by ResetEnemy.
void EnemyController::DeactiveEnemy()
{
    uv::log::Info("death 5");
    if (auto* aggro = AggroRange.Get()) aggro->GetObject().SetActive(false);
    if (auto* attack = AttackRange.Get()) attack->GetObject().SetActive(false);
    if (auto* capsule = HitBoxCollider()) capsule->SetEnabled(false);
    if (uv::Object* canvas = EnemyCanvas.Get()) canvas->SetActive(false);
    if (auto* sprite = EnemySprite.Get()) sprite->sortingLayer = "Foreground";
    if (DespawnRange* despawn = Despawn()) despawn->SetEnabled(true);
}
