/*
 * Turns hits on a rock into lost health, dropped ore, damage stages and the final break. The
 * trigger methods sort the touching areas by tag and work out the damage, which ends in
 * ChangeHealth. That method compares the new health with the record's thresholds, using state as
 * the index of the next one. A break reveals the ladder at once, but DestroyOre hides the sprite
 * only when the break feedback completes, or immediately if there is none.
 */
#include "world/OreController.h"

#include <cstddef>

#include "items/Pickaxe.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/IDamageSource.h"
#include "player/PlayerAtckArea.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "vocabulary/GameVocabulary.h"
#include "world/LadderController.h"

UV_REGISTER_COMPONENT(OreController);

namespace {

/// The damage carried by a bomb area or a trail (the same value the player would take from it).
const IDamageSource* DamageSourceOf(const uv::Collider& other)
{
    return other.GetObject().GetComponent<IDamageSource>();
}

/// The player's tool in hand: from the controller above the area, else the current player's.
const Weapon* PlayerTool(const uv::Collider& area)
{
    const PlayerController* pc = area.GetObject().GetComponentInParent<PlayerController>(true);
    if (pc == nullptr) {
        const PlayerManager* pm = PlayerManager::current();
        pc = pm != nullptr ? pm->PC : nullptr;
    }
    return pc != nullptr ? pc->GetActTool() : nullptr;
}

}  // namespace

void OreController::operations(uv::Operations<OreController>& ops)
{
    ops.Add("DestroyOre", &OreController::DestroyOre);
    ops.Add("TrailDamage", &OreController::TrailDamage);
    ops.Add("DropOre", &OreController::DropOre);
}

void OreController::OnEnable()
{
    state = 0;
    // Without a record the health is 0, yet the rock does not break, since ChangeHealth skips its
    // threshold part when RockStats is missing.
    ChangeHealth(RockStats ? RockStats->MaxHealth : 0);
    isDestroyed = false;
    // Routines stop with the object: a cooldown or a flash cut short by a deactivation would
    // otherwise leave the rock deaf to trails, or white, for good.
    canTrailDamage = true;
    if (auto* sprite = OreSprite.Get()) sprite->SetMaterial(OriginalMaterial);

    oreAnims = GetComponent<uv::Animator>();
    if (auto* a = oreAnims.Get()) {
        if (RockStats) {
            if (auto look = RockStats->GetAnimations()) a->SetAnimationSet(look);
        }
        a->Play("State_0");
    }
    if (auto* f = OnHitFeedback.Get()) f->Initialization(&GetObject());
    if (auto* f = OnDestroyFeedback.Get()) f->Initialization(&GetObject());
}

void OreController::OnDisable()
{
    // The listener captures a raw this, so it must not stay on the feedback once the rock is
    // disabled.
    if (auto* f = OnDestroyFeedback.Get(); f != nullptr && destroyListener_) f->onComplete.RemoveListener(destroyListener_);
}

void OreController::ChangeHealth(int value)
{
    // A raise lifts the old health first, so the loss computed below is 0: a reset from 3 to 10
    // drops no ore.
    if (value > _actHealth) _actHealth = value;
    if (value > 0 && value < _actHealth) {
        if (auto* f = OnHitFeedback.Get()) f->PlayFeedbacks();
        StartRoutine(DamageFeedbackWhite());
    }
    if (!isDestroyed && RockStats) {
        const auto& thresholds = RockStats->HealthThreshold;
        const auto& drops = RockStats->DropOresInThreshold;
        const auto passed = [&] { return static_cast<size_t>(state) >= thresholds.size(); };
        // Every threshold already passed while the rock still stands: the hit changes nothing.
        if (state < 0 || passed()) return;
        // Thresholds are read front to back, so they need to run from high to low. With {7, 4, 0},
        // drops {1, 2, 3} and a hit from 10 to 4, the loop passes 7 and 4, drops 1 + 2 ore, skips
        // 0 as not yet reached and ends at State_2.
        if (thresholds[static_cast<size_t>(state)] >= value) {
            const int old = _actHealth;
            uv::log::Info("OreController '" + GetObject().Name() + "': " + std::to_string(old) + " " +
                          std::to_string(value) + " " + std::to_string(old - value));
            // At most one threshold per health point lost.
            for (int i = 0; i < old - value; ++i) {
                if (passed() || thresholds[static_cast<size_t>(state)] < value) continue;
                const auto k = static_cast<size_t>(state);
                DropOre(k < drops.size() ? drops[k] : 0);
                ++state;
            }
            if (auto* a = oreAnims.Get()) a->Play("State_" + std::to_string(state));
            // Checked only inside a threshold step, so a rock can break only when the new health
            // reaches a threshold still pending.
            if (value <= 0) {
                isDestroyed = true;
                if (auto* f = OnDestroyFeedback.Get()) {
                    f->PlayFeedbacks();
                    if (spawnLadder) RevealLadder();
                    f->onComplete.RemoveListener(destroyListener_);
                    destroyListener_ = f->onComplete.AddListener([this] { DestroyOre(); });
                } else {
                    if (spawnLadder) RevealLadder();
                    DestroyOre();
                }
            }
        }
    }
    // Stored last, because the steps above need the health from before the hit.
    _actHealth = value;
}

void OreController::TrailDamage(int i)
{
    // OnTriggerStay keeps calling this while contact lasts. The flag belongs to the rock, so
    // several trails touching it share one cooldown.
    if (!canTrailDamage) return;
    canTrailDamage = false;
    ChangeHealth(_actHealth - i);
    StartRoutine(TrailDamageCD());
}

void OreController::DropOre(int i)
{
    if (i <= 0) return;
    if (!RockStats || !RockStats->OreToDrop) {
        uv::log::Warn("OreController '" + GetObject().Name() + "': no ore to drop (OreToDrop)");
        return;
    }
    uv::SpawnOptions options;
    options.position = GetObject().Position();
    options.rotation = 0.0f;
    options.scene = GetObject().Scene();
    for (int k = 0; k < i; ++k) uv::Spawn(RockStats->OreToDrop, options);
}

void OreController::DestroyOre()
{
    if (auto* f = OnDestroyFeedback.Get(); f != nullptr && destroyListener_) f->onComplete.RemoveListener(destroyListener_);
    state = 0;
    // Only a broken rock is hidden, and only its renderer is switched off here; the object is not
    // deactivated.
    if (!isDestroyed) return;
    if (auto* sprite = GetComponent<uv::SpriteRenderer>()) sprite->SetEnabled(false);
}

uv::Routine OreController::DamageFeedbackWhite()
{
    // With the defaults this takes 4 * (0.1 + 0.1) = 0.8 seconds. The renderer is looked up again
    // after each wait, as it may have gone meanwhile.
    for (int32_t i = 0; i < DamageWhiteRepetitions; ++i) {
        if (auto* sprite = OreSprite.Get()) sprite->SetMaterial(WhiteMaterial);
        co_await uv::WaitForSeconds{DamageWhiteTime};
        if (auto* sprite = OreSprite.Get()) sprite->SetMaterial(OriginalMaterial);
        co_await uv::WaitForSeconds{DamageWhiteTime};
    }
}

uv::Routine OreController::TrailDamageCD()
{
    co_await uv::WaitForSeconds{kTrailCooldown};
    canTrailDamage = true;
}

// A swing area with a weapon settles the answer, even when that weapon is no pickaxe; otherwise
// the tool in hand is asked. The cast yields none for other tools.
const Pickaxe* OreController::PickaxeOf(const uv::Collider& area)
{
    // The mining area carries the pickaxe it swings; a dash area only marks the dash, so the
    // tool is the one in the player's hand.
    if (const auto* swing = area.GetObject().GetComponent<PlayerAtckArea>(); swing != nullptr && swing->weapon)
        return dynamic_cast<const Pickaxe*>(swing->weapon.get());
    return dynamic_cast<const Pickaxe*>(PlayerTool(area));
}

bool OreController::CanMineWith(const Pickaxe* pickaxe) const
{
    // An equal tier is enough: a tier 2 pickaxe mines a rock of OreTier 2 but not 3.
    return pickaxe != nullptr && RockStats && pickaxe->Tier >= RockStats->OreTier && !isDestroyed;
}

void OreController::OnTriggerEnter(uv::Collider& other)
{
    if (other.CompareTag(Tags::PlayerMinningArea) || other.CompareTag(Tags::PlayerDashMinningArea)) {
        const Pickaxe* pickaxe = PickaxeOf(other);
        if (!CanMineWith(pickaxe)) return;
        int damage = pickaxe->WeaponDamage;
        if (other.CompareTag(Tags::PlayerDashMinningArea)) damage += pickaxe->DashExtraDamage;
        ChangeHealth(_actHealth - damage);
    } else if (other.CompareTag(Tags::BombOre) || other.CompareTag(Tags::BombGeneral)) {
        // Bombs skip the pickaxe and tier checks, so they also hurt rocks the player's pickaxe is
        // too weak for.
        if (const IDamageSource* bomb = DamageSourceOf(other)) ChangeHealth(_actHealth - bomb->DamageToPlayer());
    }
}

void OreController::OnTriggerStay(uv::Collider& other)
{
    if (other.CompareTag(Tags::TrailGeneral) || other.CompareTag(Tags::TrailOre)) {
        if (const IDamageSource* trail = DamageSourceOf(other)) TrailDamage(trail->DamageToPlayer());
    }
}

// A missing ladder only logs a warning; the break itself goes on.
void OreController::RevealLadder()
{
    uv::Object* ladder = Ladder.Get();
    LadderController* controller = ladder != nullptr ? ladder->GetComponentInChildren<LadderController>(true) : nullptr;
    if (controller == nullptr) {
        uv::log::Warn("OreController '" + GetObject().Name() + "': hides the ladder but has no ladder to reveal");
        return;
    }
    controller->LadderFound();
}
