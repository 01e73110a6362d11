#pragma once
// A pickaxe: its tier (rocks of a higher tier ignore it) and the phases of a swing. Unlike the
// weapons it keeps the kind written in its record.
#include <cstdint>

#include "items/Weapon.h"

class Pickaxe : public Weapon {
public:
    /// Compared with a rock's tier: the pickaxe mines rocks up to its own tier.
    int32_t Tier = 0;
    /// Seconds of wind-up before the hit, and of the hit itself (UseDelay follows).
    float PrePickaxeTime = 0;
    float PickaxeTime = 0;
    /// The swing trail.
    uv::TemplateRef BlurWeapon;

    template <class V>
    void fields(V& v)
    {
        Weapon::fields(v);
        v("Tier", Tier);
        v("PrePickaxeTime", PrePickaxeTime);
        v("PickaxeTime", PickaxeTime);
        v("BlurWeapon", BlurWeapon);
    }
};
