#pragma once
// An ore rock of a floor. Pickaxe swings and dashes (of a high enough tier), bombs and damaging
// trails lower its health; each time the health reaches the next of the record's thresholds the
// rock drops that threshold's ore and shows its next damage stage ("State_<n>"); at 0 or below it
// breaks, reveals the floor's ladder if it hides it, and is hidden once its break feedback ends.
//
// Every activation returns an unbroken rock to full health and stage 0 with a fresh random look,
// so a half-mined rock that leaves the player's active area and comes back drops its ore again.
#include <cstdint>
#include <string>

#include "items/OresRock.h"
#include "platform/animation/animation.h"
#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

class Pickaxe;

class OreController : public uv::Component {
public:
    /// Seconds a trail must wait before it can hurt the rock again.
    static constexpr float kTrailCooldown = 0.5f;

    uv::AssetRef<OresRock> RockStats;
    int32_t _actHealth = 0;
    /// Taken from the rock's own object on activation.
    uv::Ref<uv::Animator> oreAnims;
    /// Played on a hit that leaves the rock standing.
    uv::Ref<uv::FeedbackPlayer> OnHitFeedback;
    /// Played when the rock breaks; when it ends the rock is hidden.
    uv::Ref<uv::FeedbackPlayer> OnDestroyFeedback;
    bool isDestroyed = false;
    /// This rock hides the floor's ladder (set by the floor).
    bool spawnLadder = false;
    uv::ObjectRef Ladder;
    /// The renderer that flashes white on a hit.
    uv::Ref<uv::SpriteRenderer> OreSprite;
    /// False while the trail cooldown runs.
    bool canTrailDamage = true;
    uv::Material OriginalMaterial = uv::Material::Normal;
    uv::Material WhiteMaterial = uv::Material::White;
    /// Seconds of each half of a flash, and flashes per hit.
    float DamageWhiteTime = 0.1f;
    int32_t DamageWhiteRepetitions = 4;
    /// Index of the next threshold not yet passed, and the damage stage shown.
    int32_t state = 0;

    template <class V>
    void fields(V& v)
    {
        v("RockStats", RockStats);
        v("_actHealth", _actHealth);
        v("OnHitFeedback", OnHitFeedback);
        v("OnDestroyFeedback", OnDestroyFeedback);
        v("isDestroyed", isDestroyed);
        v("spawnLadder", spawnLadder);
        v("Ladder", Ladder);
        v("OreSprite", OreSprite);
        v("canTrailDamage", canTrailDamage);
        v("OriginalMaterial", OriginalMaterial);
        v("WhiteMaterial", WhiteMaterial);
        v("DamageWhiteTime", DamageWhiteTime);
        v("DamageWhiteRepetitions", DamageWhiteRepetitions);
        v("state", state);
    }
    static void operations(uv::Operations<OreController>& ops);

    int32_t ActHealth() const { return _actHealth; }
    /// Runs ChangeHealth.
    void ActHealth(int32_t value) { ChangeHealth(value); }

    /// Sets the health to `value` with all its consequences: the hit feedback and flash for a
    /// lowering hit that leaves the rock standing, the ore of every threshold passed (at most one
    /// per health point lost), the damage stage, and the break at 0 or below. A rock whose
    /// thresholds are all passed keeps its health.
    void ChangeHealth(int value);
    /// Lowers the health by `i`, at most once per kTrailCooldown seconds.
    void TrailDamage(int i);
    /// Spawns `i` ore objects at the rock (none for 0 or less).
    void DropOre(int i);
    /// Hides a broken rock (run when its break feedback ends).
    void DestroyOre();

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerStay(uv::Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uv::Routine DamageFeedbackWhite();
    uv::Routine TrailDamageCD();
    /// The pickaxe behind a player's mining or dash area, or none (another tool, no player).
    static const Pickaxe* PickaxeOf(const uv::Collider& area);
    bool CanMineWith(const Pickaxe* pickaxe) const;
    void RevealLadder();

    uv::ListenerId destroyListener_;
};
