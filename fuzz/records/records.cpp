// Fuzz target for the game's record assets: enemy stats, bullets, items of every kind, drop tables
// (data/<name>.json, {"type": "EnemyStats", ...}). The input is written into a scratch copy of the
// content folder and loaded as a reference from content loads it, so the records it names (sprites,
// animation sets, templates, other records) load from the shipped content. A drop table that loads
// is rolled. Any outcome but a loaded record or a ContentError is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../support/scratch_content.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "world/Drops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uv::log::Capture quiet;
    uv::fuzz::WriteContent("data/fuzz/Input.json", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        uv::World world;
        try {
            auto asset = uv::resources::LoadAsset("data/fuzz/Input");
            if (auto* drops = dynamic_cast<Drops*>(asset.get())) {
                for (int i = 0; i < 4; ++i) (void)drops->GetItems();
            }
        } catch (const uv::ContentError&) {
        }
    }
    uv::resources::Clear();
    return 0;
}
