#pragma once
// What melee weapons, ranged weapons and pickaxes share: the kind of tool, the object held in the
// hand, damage, stamina cost, the speed changes while held and used, and the pause between uses.
#include <cstdint>

#include "items/Item.h"

class Weapon : public Item {
public:
    AttackType WeaponType = AttackType::Range;
    /// The weapon shown in the player's hand.
    uv::TemplateRef WeaponObject;
    /// Damage of one hit.
    int32_t WeaponDamage = 0;
    /// Added to a hit dealt while dashing.
    int32_t DashExtraDamage = 0;
    /// Stamina spent per use.
    int32_t StaminaUsage = 0;
    /// Factors of the player's movement speed while the weapon is held and while it is used.
    float HoldingDebuffSpeed = 0;
    float UsingDebuffSpeed = 0;
    /// Seconds after a use before the next one may start.
    float UseDelay = 0;

    template <class V>
    void fields(V& v)
    {
        Item::fields(v);
        v("WeaponType", WeaponType);
        v("WeaponObject", WeaponObject);
        v("WeaponDamage", WeaponDamage);
        v("DashExtraDamage", DashExtraDamage);
        v("StaminaUsage", StaminaUsage);
        v("HoldingDebuffSpeed", HoldingDebuffSpeed);
        v("UsingDebuffSpeed", UsingDebuffSpeed);
        v("UseDelay", UseDelay);
    }
};
