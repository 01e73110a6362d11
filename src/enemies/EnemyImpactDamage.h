#pragma once
// The enemy's hit box ("Enemy/HitBox"): it takes the player's hits by the tag of what enters it and
// hands them to the controller, one hit per contact, and tells the player how much touching the
// enemy costs.
#include <cstdint>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "player/IDamageSource.h"

class EnemyController;
class EnemyDashDamage;

class EnemyImpactDamage : public uv::Component, public IDamageSource {
public:
    uv::Ref<EnemyController> Ec;
    uv::Ref<uv::CapsuleCollider> EnemyCollider;
    /// The charge's attack area, inactive except while charging.
    uv::ObjectRef EnemyDashCollider;
    /// Damage the player takes when this hit box touches the player.
    int32_t ImpactDamage = 1;
    uv::Ref<EnemyDashDamage> DashDamage;
    /// A hit was taken and its collider has not left yet.
    bool wasHit = false;

    template <class V>
    void fields(V& v)
    {
        v("Ec", Ec);
        v("EnemyCollider", EnemyCollider);
        v("EnemyDashCollider", EnemyDashCollider);
        v("ImpactDamage", ImpactDamage);
        v("DashDamage", DashDamage);
    }

    int DamageToPlayer() const override { return ImpactDamage; }

    /// Remembers the capsule as the template made it (the explosion reshapes it).
    void RememberShape();
    /// Puts back what the last life's attacks changed: the capsule's template shape, the enemies'
    /// layer, the charge area off.
    void RestoreHitBox();

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerStay(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;

private:
    bool remembered_ = false;
    uv::Vec2 templateSize_{0.5f, 1};
    bool templateTrigger_ = false;
};
