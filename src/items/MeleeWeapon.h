#pragma once
// A sword or other close-range weapon: the size of its attack area and the two phases of a swing.
// Loading the record makes it a melee weapon whatever its file says.
#include <cstdint>
#include <type_traits>

#include "items/Weapon.h"

class MeleeWeapon : public Weapon {
public:
    /// Star level: index into the slot's star images.
    int32_t WeaponLv = 0;
    /// Size of the attack area in world units (x reaches forward).
    uv::Vec2 AttackRange;
    /// Seconds of wind-up before the hit, and of the hit itself.
    float PreAttackTime = 0;
    float AttackTime = 0;
    /// The swing trail.
    uv::TemplateRef BlurWeapon;

    /// A record made in code counts as loaded too.
    MeleeWeapon() { OnEnable(); }

    /// Called when the record is loaded: the kind is always melee.
    void OnEnable() { WeaponType = AttackType::Melee; }

    template <class V>
    void fields(V& v)
    {
        Weapon::fields(v);
        v("WeaponLv", WeaponLv);
        v("AttackRange", AttackRange);
        v("PreAttackTime", PreAttackTime);
        v("AttackTime", AttackTime);
        v("BlurWeapon", BlurWeapon);
        if constexpr (std::is_same_v<V, uv::FieldReader>) OnEnable();
    }
};
