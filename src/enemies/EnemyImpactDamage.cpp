/*
 * Turns contacts with the hit box into damage on the controller. Hits by swing, dash, bullet or
 * bomb pass through the wasHit latch, which the exit of such a collider opens again; trails are
 * reported for as long as they touch and are limited by the controller. It also keeps the
 * capsule's first shape, so that it can be restored after an explosion.
 */
#include "enemies/EnemyImpactDamage.h"

#include <string_view>

#include "enemies/EnemyController.h"
#include "enemies/EnemyDashDamage.h"
#include "enemies/EnemyMarkers.h"
#include "enemies/Trail.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/PlayerHits.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(EnemyImpactDamage);
UV_REGISTER_COMPONENT(EnemyDashDamage);
UV_REGISTER_COMPONENT(EnemyBullet);
UV_REGISTER_COMPONENT(EnemyAtckArea);


void EnemyImpactDamage::RememberShape()
{
    // Only the first successful call stores the shape; a later one could store the swollen capsule
    // instead.
    if (remembered_) return;
    if (auto* capsule = EnemyCollider.Get()) {
        templateSize_ = capsule->Size();
        templateTrigger_ = capsule->IsTrigger();
        remembered_ = true;
    }
}

void EnemyImpactDamage::RestoreHitBox()
{
    if (auto* capsule = EnemyCollider.Get(); capsule != nullptr && remembered_) {
        capsule->SetSize(templateSize_);
        capsule->SetTrigger(templateTrigger_);
    }
    GetObject().SetLayer(LayerOf(GameLayers::Enemies));
    if (auto* area = EnemyDashCollider.Get()) area->SetActive(false);
}

void EnemyImpactDamage::OnTriggerEnter(uv::Collider& other)
{
    EnemyController* ec = Ec.Get();
    if (ec == nullptr) return;
    const PlayerHits::Kind kind = PlayerHits::KindOf(other.Tag());
    // While one hit is still inside, further ones are ignored.
    if (kind == PlayerHits::Kind::None || wasHit) return;
    // A dead enemy no longer takes swings and dashes; bullets and bombs still end on it.
    const bool melee = kind == PlayerHits::Kind::Swing || kind == PlayerHits::Kind::Dash;
    if (melee && ec->isDeath()) return;
    wasHit = true;
    ec->DamageEnemy(PlayerHits::Damage(other, kind));
    if (kind == PlayerHits::Kind::Bomb) uv::log::Info("damage bomb");
}

void EnemyImpactDamage::OnTriggerStay(uv::Collider& other)
{
    const std::string_view tag = other.Tag();
    if (tag != Tags::TrailPlayer && tag != Tags::TrailGeneral) return;
    EnemyController* ec = Ec.Get();
    const auto* trail = other.GetComponent<Trail>();
    // A piece with Damage 1 costs 10 health, at most once every 0.5 s through TrailDamage's gate.
    if (ec != nullptr && trail != nullptr) ec->TrailDamage(trail->Damage * 10);
}

void EnemyImpactDamage::OnTriggerExit(uv::Collider& other)
{
    if (PlayerHits::KindOf(other.Tag()) != PlayerHits::Kind::None) wasHit = false;
}
