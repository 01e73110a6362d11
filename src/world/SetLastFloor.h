#pragma once
// The deepest-floor marker of a floor: when the player's hit box enters its area, the level
// progress records this floor (and, with SetBiome, this biome) as reached, if it is deeper than
// what was reached before.
#include <cstdint>

#include "platform/content/registry.h"
#include "platform/core/component.h"

class SetLastFloor : public uv::Component {
public:
    /// The floor's number, counted from 1 (the base's floor buttons compare it).
    int32_t FloorIndex = 0;
    bool SetBiome = false;
    int32_t BiomeIndex = 0;

    template <class V>
    void fields(V& v)
    {
        v("FloorIndex", FloorIndex);
        v("SetBiome", SetBiome);
        v("BiomeIndex", BiomeIndex);
    }

    void OnTriggerEnter(uv::Collider& other) override;
};
