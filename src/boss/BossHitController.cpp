/*
 * Sorts what touches the boss by tag and passes the damage to the controller. Swings, dashes,
 * bullets and bombs go through enter and exit, paired by the one wasHit flag, while trails go
 * through stay, which ignores that flag.
 */
#include "boss/BossHitController.h"

#include <string_view>

#include "boss/BossController.h"
#include "enemies/Trail.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "player/PlayerHits.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(BossHitController);


void BossHitController::OnTriggerEnter(uv::Collider& other)
{
    BossController* boss = controller.Get();
    if (boss == nullptr) return;
    const PlayerHits::Kind kind = PlayerHits::KindOf(other.Tag());
    // One flag serves the whole hit box, so a second hit arriving before an exit clears it does
    // nothing.
    if (kind == PlayerHits::Kind::None || wasHit) return;
    const bool melee = kind == PlayerHits::Kind::Swing || kind == PlayerHits::Kind::Dash;
    // Leaves before wasHit is set, so melee contact with a dead boss does not occupy the flag.
    if (melee && boss->isDeath()) return;
    wasHit = true;
    boss->CheckDamage(PlayerHits::Damage(other, kind));
}

void BossHitController::OnTriggerStay(uv::Collider& other)
{
    const std::string_view tag = other.Tag();
    if (tag != Tags::TrailPlayer && tag != Tags::TrailGeneral) return;
    BossController* boss = controller.Get();
    const auto* trail = other.GetComponent<Trail>();
    // A trail with Damage 2 costs 20. This runs for as long as contact lasts, and TrailDamage
    // limits the rate.
    if (boss != nullptr && trail != nullptr) boss->TrailDamage(trail->Damage * 10);
}

void BossHitController::OnTriggerExit(uv::Collider& other)
{
    if (PlayerHits::KindOf(other.Tag()) != PlayerHits::Kind::None || other.Tag() == Tags::TrailPlayer ||
        other.Tag() == Tags::TrailGeneral) {
        wasHit = false;
    }
}
