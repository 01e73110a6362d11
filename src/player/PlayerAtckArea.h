#pragma once
// The trigger area of a player swing: the melee attack area ("Player/AtckArea") and the pickaxe's
// mining area ("Player/MinningArea"). It tells whatever it touches which weapon it belongs to; the
// receivers (enemies, bosses, ore rocks) read the damage from that weapon. Its collider stays off
// except during the hit window of a swing, which the swing animation opens and closes.
#include "items/Weapon.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/physics.h"

class PlayerAtckArea : public uv::Component {
public:
    /// The equipped melee weapon or pickaxe.
    uv::AssetRef<Weapon> weapon;
    /// The trigger box; found on the same object when not set.
    uv::Ref<uv::BoxCollider> areaCollider;
    /// The area's own body; found on the same object when not set.
    uv::Ref<uv::Rigidbody> rb;

    template <class V>
    void fields(V& v)
    {
        v("areaCollider", areaCollider);
        v("rb", rb);
    }

    /// The trigger box and the body (from the fields, else from this object).
    uv::BoxCollider* Box() const;
    uv::Rigidbody* Body() const;

    /// Turns the trigger box on or off (the hit window).
    void SetColliderEnabled(bool enabled);
    /// True while the trigger box is on.
    bool ColliderEnabled() const;
    /// Wakes the area's body so that it reports overlaps at once.
    void WakeUp();
};
