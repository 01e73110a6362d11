#pragma once
// Puts enemies from the pool at its spawn points, one every few seconds (a delay drawn between the x
// and y of SpawnTimeRange), at a point drawn at random; a point inside the spawn-limit area spawns
// nothing that time. A spawner placed under a floor brings its enemies out for that floor. It runs
// while its object is active: an activation area that put it to sleep wakes it spawning again.
#include <vector>

#include "enemies/SpawnPoint.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

class SpawnerManager : public uv::Component {
public:
    std::vector<uv::Ref<SpawnPoint>> spawnPositions;
    /// Least and most seconds between two spawns.
    uv::Vec2 SpawnTimeRange{5, 10};
    bool IsSpawningActive = true;

    template <class V>
    void fields(V& v)
    {
        v("spawnPositions", spawnPositions);
        v("SpawnTimeRange", SpawnTimeRange);
        v("IsSpawningActive", IsSpawningActive);
    }

protected:
    void Start() override;
    void OnEnable() override;

private:
    uv::Routine Spawning();
    void SpawnAt(const SpawnPoint& point);
    bool started_ = false;
};
