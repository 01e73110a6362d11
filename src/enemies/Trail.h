#pragma once
// A trail piece: a short-lived damaging area that grows, shrinks and goes back to the trail pool.
// Its tag says whom it hurts: "Trail/Enemy" the player, "Trail/Player" enemies and bosses,
// "Trail/General" both and ore rocks, "Trail/Ore" ore rocks. The player loses Damage per step while
// standing in it; an enemy loses Damage × 10 at most every 0.5 seconds.
#include <cstdint>

#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "player/IDamageSource.h"

namespace uv {
class CapsuleCollider;
}

class Trail : public uv::Component, public IDamageSource {
public:
    /// Seconds of the growing and of the shrinking phase.
    float SpawnTime = 0.3f;
    float DespawnTime = 1;
    int32_t Damage = 1;
    /// Horizontal scale below which the piece stops hurting.
    float MinDamageSize = 0.3f;
    /// Played when the piece is activated.
    uv::Ref<uv::FeedbackPlayer> UltiFeedback;
    /// False for a piece that is not one of the trail pool's (a bomb's pool, tagged to hurt enemies
    /// or everyone): it is removed at the end of its life instead of being stored, so that no trail
    /// enemy ever lays it with that tag.
    bool ReturnToPool = true;

    template <class V>
    void fields(V& v)
    {
        v("SpawnTime", SpawnTime);
        v("DespawnTime", DespawnTime);
        v("Damage", Damage);
        v("MinDamageSize", MinDamageSize);
        v("UltiFeedback", UltiFeedback);
        v("ReturnToPool", ReturnToPool);
    }

    int DamageToPlayer() const override { return Damage; }

protected:
    /// Every activation: the collider on again (a piece from the pool hurts anew), then it grows.
    void OnEnable() override;

private:
    uv::Routine Grow();
    uv::Routine Shrink();
    uv::CapsuleCollider* Area() const;
};
