// Every content file the game ships loads with the whole game linked: animation sets (their frame
// events name game operations), data records, object templates and interface layouts. A broken
// file fails here, naming itself, before a player meets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"
#include "vocabulary/GameVocabulary.h"

namespace {

/// Content paths (relative, without ".json") of the JSON files under `folder` of the content root.
std::vector<std::string> Files(const std::string& folder)
{
    const std::filesystem::path root = UV_SOURCE_DIR "/content";
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        if (entry.path().extension() != ".json") continue;
        out.push_back(std::filesystem::relative(entry.path(), root).replace_extension().generic_string());
    }
    return out;
}

using ShippedContent = WorldTest;

TEST_F(ShippedContent, EverySceneOfTheBuildIndexBuildsAndRunsItsFirstFrames)
{
    for (const std::string& name : uv::resources::SceneIndex()) {
        if (name.empty()) continue;
        world.reset();  // a fresh world per scene, as a player's start would be
        world = std::make_unique<uv::World>();
        uv::SceneId id = 0;
        EXPECT_NO_THROW(id = LoadScene(name)) << name;
        EXPECT_FALSE(world->Roots(id).empty()) << name << " has no objects";
        Frames(3);
    }
}

TEST_F(ShippedContent, EveryAnimationSetAndDataRecordLoads)
{
    const auto sets = Files("anim");
    EXPECT_GT(sets.size(), 3u);
    for (const auto& path : sets) EXPECT_NO_THROW(uv::AnimationSet::Load(path)) << path;
    const auto records = Files("data");
    EXPECT_GT(records.size(), 20u);
    for (const auto& path : records) {
        // The save tool reads its preferences itself (they are not a game record).
        if (path.starts_with("data/Corvanel/")) continue;
        EXPECT_NO_THROW(uv::resources::LoadAsset(path)) << path;
    }
}

TEST_F(ShippedContent, EveryTemplateAndLayoutSpawns)
{
    for (const auto& path : Files("templates")) {
        uv::Object* o = nullptr;
        EXPECT_NO_THROW(o = Spawn(path)) << path;
        if (o != nullptr) world->Destroy(o);
        Frames(1);
    }
    for (const auto& path : Files("UICanvas")) {
        // Parts are pieces that layouts nest, not layouts of their own.
        const bool part = path.starts_with("UICanvas/parts/");
        const std::string layout = path.substr(std::string("UICanvas/").size());
        uv::Object* o = nullptr;
        EXPECT_NO_THROW(o = part ? Spawn(path) : uv::ui::SpawnCanvas(layout)) << path;
        if (o != nullptr) world->Destroy(o);
        Frames(1);
    }
}

TEST_F(ShippedContent, BuildIndicesMatchTheScenesIndexTheGameSaves)
{
    // Saved runs reopen their biome by these numbers: a scene listed at another scene's number
    // would open the wrong one.
    struct Slot {
        ScenesIndex index;
        const char* name;
    };
    const Slot slots[] = {
        {ScenesIndex::GameInit, "GameInit"},  {ScenesIndex::LoadinScene, "LoadinScene"},
        {ScenesIndex::MainMenu, "MainMenu"},  {ScenesIndex::MainBase, "MainBase"},
        {ScenesIndex::NewOlimpia, "NewOlimpia"}, {ScenesIndex::AlfaRoom, "AlfaRoom"},
        {ScenesIndex::GameTest, "GameTest"},  {ScenesIndex::Biome_1, "Biome_1"},
        {ScenesIndex::Biome_Boss_1, "Biome_Boss_1"},
    };
    const auto& names = uv::resources::SceneIndex();
    ASSERT_GT(names.size(), 9u);
    for (const Slot& s : slots) {
        const std::string& listed = names[static_cast<size_t>(s.index)];
        EXPECT_TRUE(listed.empty() || listed == s.name) << "build index " << static_cast<int>(s.index) << " lists '"
                                                         << listed << "', not " << s.name;
    }
    EXPECT_EQ(names[7], "") << "the game has no scene 7";
    // The scenes that exist today sit at their numbers.
    EXPECT_EQ(names[static_cast<size_t>(ScenesIndex::GameTest)], "GameTest");
    EXPECT_EQ(names[static_cast<size_t>(ScenesIndex::Biome_1)], "Biome_1");
    EXPECT_EQ(names[static_cast<size_t>(ScenesIndex::GameInit)], "GameInit");
    EXPECT_EQ(names[static_cast<size_t>(ScenesIndex::LoadinScene)], "LoadinScene");
    EXPECT_EQ(names[static_cast<size_t>(ScenesIndex::MainMenu)], "MainMenu");
    EXPECT_EQ(names[static_cast<size_t>(ScenesIndex::MainBase)], "MainBase");
    EXPECT_EQ(uv::resources::StartScene(), "GameInit") << "the game starts where the shipped game does";
}

}  // namespace
