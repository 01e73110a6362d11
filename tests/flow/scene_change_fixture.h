#pragma once
// A small game of scenes for the scene changer: a start scene, the services scene with the scene
// controller (the game's own loading animation), the intermediate scene, and scenes to go to, at
// the build indices of the game's menu (2), base (3) and first biome (8). Every scene object
// notes its waking and destruction, so a test can read the order of a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/ProgressBar.h"
#include "flow/SceneController.h"
#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/scenes/scenes.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

class FlowProbe : public uv::Component {
public:
    std::string Label;
    static inline std::vector<std::string> events;

    template <class V>
    void fields(V& v)
    {
        v("Label", Label);
    }

protected:
    void Awake() override { events.push_back("awake " + Label); }
    void OnDestroy() override { events.push_back("destroy " + Label); }
};

inline std::string SceneChangeContent()
{
    namespace fs = std::filesystem;
    const fs::path root = FreshTestFolder("scenechange");
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "anim" / "flow");
    fs::create_directories(root / "sprites");
    fs::copy_file(UV_SOURCE_DIR "/content/anim/flow/LoadingScreen.json", root / "anim/flow/LoadingScreen.json");
    fs::copy_file(UV_SOURCE_DIR "/content/sprites/props.png", root / "sprites/props.png");
    // The menu's questions are texts of the game's first language.
    fs::create_directories(root / "languages");
    fs::copy_file(UV_SOURCE_DIR "/content/languages/English.json", root / "languages/English.json");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root / "scenes" / (name + ".json")) << text;
    };
    auto probe = [](const std::string& label) {
        return R"({"name": ")" + label + R"(", "components": [{"type": "FlowProbe", "fields": {"Label": ")" + label +
               R"("}}]})";
    };
    write("index", R"({"scenes": ["SceneA", "Services", "SceneMenu", "SceneBase", null, null, null, null,
                                  "SceneBiome"], "start": "SceneA"})");
    for (const char* s : {"SceneA", "SceneMenu", "SceneBase", "SceneBiome"})
        write(s, R"({"objects": [)" + probe(s) + "]}");
    write("CleanSceneTransition",
          R"({"objects": [{"name": "Clean", "components": [{"type": "ClearSceneTransition"},
                                                          {"type": "FlowProbe", "fields": {"Label": "Clean"}}]}]})");
    write("Services", R"({"objects": [
        {"name": "Loading", "components": [{"type": "ProgressBar"}]},
        {"name": "Controller", "components": [
            {"type": "SceneController", "fields": {"G_LoadingObject": "Loading", "Bar": "Loading",
                                                   "An_LoadingAnimator": "Controller"}},
            {"type": "Animator", "fields": {"animationSet": "anim/flow/LoadingScreen", "unscaledTime": true}}]}]})");
    return root.string();
}

class SceneChangeTest : public WorldTest {
protected:
    SceneChangeTest() : WorldTest(SceneChangeContent()), scenes(uv::SceneManager::Of(*world))
    {
        FlowProbe::events.clear();
        start = scenes.LoadScene(uv::BuildIndex{0});
        services = scenes.LoadScene(uv::BuildIndex{1}, uv::LoadSceneMode::Additive);
        controller = SceneController::current();
    }

    /// Runs frames until the loading screen is hidden and every scene operation has finished.
    /// Returns the frames run; fails the test past `limit`.
    int RunChange(int limit = 600)
    {
        int n = 0;
        while ((controller->Changing() || scenes.PendingOperations() > 0) && n < limit) {
            Frames(1);
            ++n;
        }
        EXPECT_LT(n, limit) << "the change did not end";
        return n;
    }
    /// Runs frames until `condition` holds (at most `limit`); false when it never did.
    template <class F>
    bool RunUntil(F condition, int limit = 600)
    {
        for (int n = 0; n < limit && !condition(); ++n) Frames(1);
        return condition();
    }
    std::vector<std::string> Loaded() const
    {
        std::vector<std::string> names;
        for (uv::SceneId id : scenes.LoadedScenes()) names.push_back(world->Scene(id)->name);
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string ActiveName() const
    {
        const uv::SceneInfo* info = world->Scene(scenes.ActiveScene());
        return info != nullptr ? info->name : "";
    }
    /// Position of an event in the probes' list, or -1.
    static int At(const std::string& event)
    {
        auto it = std::find(FlowProbe::events.begin(), FlowProbe::events.end(), event);
        return it == FlowProbe::events.end() ? -1 : static_cast<int>(it - FlowProbe::events.begin());
    }
    static int Count(const std::string& event)
    {
        return static_cast<int>(std::count(FlowProbe::events.begin(), FlowProbe::events.end(), event));
    }

    uv::SceneManager& scenes;
    uv::SceneId start = 0;
    uv::SceneId services = 0;
    SceneController* controller = nullptr;
};
