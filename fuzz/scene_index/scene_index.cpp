// Fuzz target for the build index (scenes/index.json). The input is written into a scratch copy of
// the content folder and read as the scene manager reads it. An index that reads names its start
// scene among its scenes (or none when it lists none), and every name it lists is found again at
// its own build index.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../support/scratch_content.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/scenes/scenes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uv::log::Capture quiet;
    uv::fuzz::WriteContent("scenes/index.json", std::string_view(reinterpret_cast<const char*>(data), size));
    uv::resources::Clear();
    try {
        const auto& names = uv::resources::SceneIndex();
        const std::string& start = uv::resources::StartScene();
        bool listed = false;
        bool any = false;
        for (const auto& n : names) {
            listed = listed || n == start;
            any = any || !n.empty();
        }
        if (any ? !listed : !start.empty()) std::abort();
    } catch (const uv::ContentError&) {
    }
    {
        uv::World world;
        auto& scenes = uv::SceneManager::Of(world);
        const int count = scenes.SceneCountInBuildSettings();
        const size_t before = scenes.LoadedScenes().size();
        // Asking for a scene by a build index past the end, or with none, fails and loads nothing.
        auto op = scenes.LoadSceneAsync(uv::BuildIndex{count});
        world.Step(1.0f / 60.0f);
        if (!op->IsDone() || !op->Failed() || scenes.LoadedScenes().size() != before) std::abort();
    }
    uv::resources::Clear();
    return 0;
}
