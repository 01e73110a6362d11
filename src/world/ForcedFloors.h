#pragma once
// A floor with a fixed place in a biome's run (a checkpoint or a special floor).
#include <cstdint>

#include "platform/content/fields.h"
#include "platform/core/handle.h"
#include "world/FloorsManager.h"

struct ForcedFloors {
    /// Position in the run, from 0.
    int32_t FloorPosition = 0;
    uv::Ref<FloorsManager> Floor;

    template <class V>
    void fields(V& v)
    {
        v("FloorPosition", FloorPosition);
        v("Floor", Floor);
    }
};
