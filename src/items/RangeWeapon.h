#pragma once
// A gun: its magazine, reload time and the bullet it fires. Loading the record makes it a ranged
// weapon and fills its magazine.
#include <cstdint>
#include <type_traits>

#include "items/BulletStats.h"
#include "items/Weapon.h"

class RangeWeapon : public Weapon {
public:
    /// Star level: index into the slot's star images.
    int32_t WeaponLv = 0;
    /// Seconds a reload takes.
    float ReloadTime = 0;
    /// Magazine size.
    int32_t MaxLocalAmmo = 0;
    /// The bullet fired.
    uv::AssetRef<BulletStats> Bullet;
    /// Shots left in the magazine. Kept on the shared record while the game runs, so every holder
    /// of the same gun sees the same magazine.
    int32_t ActLocalAmmo = 0;

    /// A record made in code counts as loaded too.
    RangeWeapon() { OnEnable(); }

    /// Called when the record is loaded: the kind is always ranged and the magazine is full.
    void OnEnable()
    {
        WeaponType = AttackType::Range;
        ActLocalAmmo = MaxLocalAmmo;
    }

    template <class V>
    void fields(V& v)
    {
        Weapon::fields(v);
        v("WeaponLv", WeaponLv);
        v("ReloadTime", ReloadTime);
        v("MaxLocalAmmo", MaxLocalAmmo);
        v("Bullet", Bullet);
        v("ActLocalAmmo", ActLocalAmmo);
        if constexpr (std::is_same_v<V, uv::FieldReader>) OnEnable();
    }
};
