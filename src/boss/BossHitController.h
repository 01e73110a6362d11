#pragma once
// The boss's hit box ("Enemy/HitBox"): it takes the player's swings, dashes, bullets and bombs by
// the tag of what enters it, one hit per contact, and trail pieces while they touch it, and hands
// them to the controller. Touching it costs the player ImpactDamage.
#include <cstdint>

#include "boss/BossController.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "player/IDamageSource.h"

namespace uv {
class Collider;
}

class BossHitController : public uv::Component, public IDamageSource {
public:
    uv::Ref<BossController> controller;
    /// A hit was taken and its collider has not left yet.
    bool wasHit = false;
    /// What touching the boss costs the player.
    int32_t ImpactDamage = 1;

    template <class V>
    void fields(V& v)
    {
        v("controller", controller);
        v("ImpactDamage", ImpactDamage);
    }

    int DamageToPlayer() const override { return ImpactDamage; }

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerStay(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;
};
