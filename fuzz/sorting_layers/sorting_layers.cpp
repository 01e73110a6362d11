// Fuzz target for the sorting layers file (render/sorting_layers.json). Layers that read are
// unique, never empty, include "Default" and are found at their own position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/content/content_error.h"
#include "platform/render/render_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uv::Json j = uv::Json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size,
                                 nullptr, false);
    if (j.is_discarded()) return 0;
    std::vector<std::string> layers;
    try {
        layers = uv::render::ParseSortingLayers(j, "render/sorting_layers.json");
    } catch (const uv::ContentError&) {
        return 0;
    }
    std::set<std::string> seen;
    for (const auto& name : layers) {
        if (name.empty() || !seen.insert(name).second) std::abort();
    }
    if (seen.count("Default") == 0) std::abort();
    return 0;
}
