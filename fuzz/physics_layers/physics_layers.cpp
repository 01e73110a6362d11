// Fuzz target for the physics layers file (physics/layers.json). A table that reads must be
// symmetric (a meets b exactly when b meets a) and find every layer it names by that name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/content/content_error.h"
#include "platform/physics/physics_layers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uv::Json j = uv::Json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size,
                                 nullptr, false);
    if (j.is_discarded()) return 0;
    uv::LayerTable table;
    try {
        table = uv::LayerTable::Parse(j, "physics/layers.json");
    } catch (const uv::ContentError&) {
        return 0;
    }
    for (int a = 0; a < uv::kLayerCount; ++a) {
        for (int b = 0; b < uv::kLayerCount; ++b) {
            if (table.Collide(a, b) != table.Collide(b, a)) std::abort();
            if (table.Collide(a, b) != (((table.MaskOf(a) >> b) & 1u) != 0)) std::abort();
        }
        const std::string& name = table.Name(a);
        if (!name.empty() && table.Find(name) != a) std::abort();
    }
    return 0;
}
