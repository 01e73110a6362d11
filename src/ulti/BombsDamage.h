#pragma once
// The damage area of a bomb that blows up where it lies: a circle trigger whose tag (given by the
// bomb) says whom it hurts. The player loses Damage, enemies and bosses Damage × 100, ore rocks
// Damage; each hit is the receiver's own reaction to the tag.
#include <cstdint>

#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "player/IDamageSource.h"

class BombsDamage : public uv::Component, public IDamageSource {
public:
    int32_t Damage = 1;
    /// Played when the area is activated.
    uv::Ref<uv::FeedbackPlayer> Feedback;

    template <class V>
    void fields(V& v)
    {
        v("Damage", Damage);
        v("Feedback", Feedback);
    }

    int DamageToPlayer() const override { return Damage; }

protected:
    void OnEnable() override;
};
