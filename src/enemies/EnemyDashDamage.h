#pragma once
// Sits above the collider of an enemy's charge area ("Enemy/AtckArea"): the damage the player takes
// when the charge touches it.
#include <cstdint>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "player/IDamageSource.h"

class EnemyDashDamage : public uv::Component, public IDamageSource {
public:
    int32_t damage = 1;

    template <class V>
    void fields(V& v)
    {
        v("damage", damage);
    }

    int DamageToPlayer() const override { return damage; }
};
