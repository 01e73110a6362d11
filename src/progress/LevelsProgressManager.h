#pragma once
// How far the player got and where the next run starts: the highest biome and floor reached
// (raised by the deepest-floor markers of the floors) and the starting floor chosen at the base.
// The game manager adds it to its own persistent object; the save file stores this record as it
// stands.
#include <cstdint>

#include "flow/SingletonManager.h"
#include "platform/content/registry.h"

class LevelsProgressManager : public SingletonManager<LevelsProgressManager> {
public:
    /// Highest biome index reached.
    int32_t LastBiome = 0;
    /// Highest floor number reached, counted from 1: a new game has reached the first floor of the
    /// first biome, whose floor button is therefore open.
    int32_t LastFloor = 1;
    /// Entry of the biome's forced floors that a fresh run starts at.
    int32_t TargetFixedFloor = 0;
    /// Floor number chosen in the floor selector.
    int32_t TargetFloor = 0;

    template <class V>
    void fields(V& v)
    {
        v("LastBiome", LastBiome);
        v("LastFloor", LastFloor);
        v("TargetFixedFloor", TargetFixedFloor);
        v("TargetFloor", TargetFloor);
    }

protected:
    void Awake() override { init(); }
};
