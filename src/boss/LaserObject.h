#pragma once
// The boss's laser beam (tagged "Enemy/Laser"): harmless while it warms up, then, once started,
// it hurts the player every physics step the player touches it and turns after the player no
// faster than `speed` degrees a second.
#include <cstdint>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/physics.h"
#include "player/IDamageSource.h"

class LaserObject : public uv::Component, public IDamageSource {
public:
    /// Turning speed in degrees per second.
    float speed = 30;
    /// What the player loses per physics step inside the beam.
    int32_t Damage = 1;
    bool canRotate = false;
    uv::Ref<uv::CapsuleCollider> col;
    /// The look of the beam while it warms up, and once it burns (optional).
    uv::ObjectRef WarmUp;
    uv::ObjectRef Beam;

    template <class V>
    void fields(V& v)
    {
        v("speed", speed);
        v("Damage", Damage);
        v("col", col);
        v("WarmUp", WarmUp);
        v("Beam", Beam);
    }
    static void operations(uv::Operations<LaserObject>& ops);

    int DamageToPlayer() const override { return Damage; }
    /// The beam becomes harmful and starts to follow the player.
    void StarLaser();
    /// Turns `from` towards `to` (degrees) by at most `maxStep`, the short way round.
    static float TurnTowards(float from, float to, float maxStep);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(uv::Collider& other) override;
};
