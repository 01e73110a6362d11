#pragma once
// Spikes on the test floor: a trigger tagged as an enemy's hit box that hurts the player by
// `damage` when it walks in.
#include "platform/core/component.h"
#include "player/IDamageSource.h"

class DemoSpikes : public uv::Component, public IDamageSource {
public:
    int damage = 1;

    template <class V>
    void fields(V& v)
    {
        v("damage", damage);
    }

    int DamageToPlayer() const override { return damage; }
};
