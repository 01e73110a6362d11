#pragma once
// A bullet in flight, fired by the player's gun, an enemy or a turret. The shooter sets its stats
// and damage before activating it; it flies along its right direction every frame and goes back to
// the shared pool after its range, on a wall or obstacle, or on the hit box of the other side.
// Receivers take the damage in their own handlers (GetBulletDamage); the bullet only stops.
#include <cstdint>

#include "items/BulletStats.h"
#include "platform/animation/feedback.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "player/IDamageSource.h"

namespace uv {
class Animator;
class SpriteRenderer;
}  // namespace uv

class BulletObject : public uv::Component, public IDamageSource {
public:
    /// The bullet's data, set by the shooter before activation.
    uv::AssetRef<BulletStats> stats;
    /// Added to the bullet's own damage (the gun's WeaponDamage, or the enemy's damage).
    int32_t ExtraDamageModifier = 0;
    /// Position at activation, the current position and the distance between them.
    uv::Vec2 startPos;
    uv::Vec2 actPos;
    float dist = 0;
    /// The hit effect of the bullet.
    uv::Ref<uv::FeedbackPlayer> BulletFeedback;
    uv::SpriteRenderer* sprite = nullptr;
    uv::Animator* animations = nullptr;

    template <class V>
    void fields(V& v)
    {
        v("ExtraDamageModifier", ExtraDamageModifier);
        v("BulletFeedback", BulletFeedback);
    }

    /// stats.BulletDamage + ExtraDamageModifier (0 from the stats without any).
    int32_t GetBulletDamage() const;
    int DamageToPlayer() const override { return GetBulletDamage(); }
    /// Takes the sprite and animations of the stats and lays their feedback preset over the hit
    /// effect when it fits; the effect is stopped.
    void ApplyBulletStats();
    /// One frame of flight; returns the bullet to the pool past its range.
    virtual void BulletMove();
    /// The end of the flight on something it stops on: effect, impact, back to the pool.
    void BulletHit();

    void OnTriggerEnter(uv::Collider& other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    /// True when a collider with this tag stops the bullet.
    bool StopsOn(std::string_view tag) const;
    void ReturnToPool();
};
