// Fuzz target for scene files (scenes/<name>.json). The input is written into a scratch copy of the
// content folder as a scene and built into a world beside an empty one, then stepped, unloaded and
// stepped again. A broken scene must end in a failed load that leaves nothing behind; any other
// outcome but a built scene is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../support/scratch_content.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/scenes/scenes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uv::log::Capture quiet;
    uv::fuzz::WriteContent("scenes/FuzzScene.json", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        uv::World world;
        auto& scenes = uv::SceneManager::Of(world);
        // A scene of nothing first, so that the fuzzed one is never the last loaded and can unload.
        uv::fuzz::WriteContent("scenes/FuzzEmpty.json", R"({"objects": []})");
        if (scenes.LoadScene("FuzzEmpty", uv::LoadSceneMode::Additive) == 0) std::abort();
        const size_t before = scenes.LoadedScenes().size();
        uv::SceneId scene = scenes.LoadScene("FuzzScene", uv::LoadSceneMode::Additive);
        if (scene == 0) {
            if (scenes.LoadedScenes().size() != before) std::abort();
        } else {
            for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
            if (scenes.IsLoaded(scene)) scenes.UnloadSceneAsync(scene);
            for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
        }
    }
    uv::resources::Clear();
    return 0;
}
