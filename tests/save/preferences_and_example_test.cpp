// The save settings asset and the sample component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "save/ExampleData.h"

#include <filesystem>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "save/SaveData.h"
#include "save/SaveDataPreferences.h"
#include "save/save_test_support.h"

namespace Corvanel::Save {
namespace {

using savetest::ReadBytes;
using savetest::WriteBytes;

// Covers how the save settings are read and what replaces them when the asset is unusable, then
// stores and loads the sample component, first by direct calls and then by key presses in a
// running world. The settings are process-wide: SetContentRoot chooses where current() finds the
// asset, and ResetCurrent has to follow so that later tests do not see the altered ones. The
// component tests use the save folder fixture, so their files land in its folder.
TEST(SaveSettings, FileNamesWithAndWithoutSlot)
{
    SaveDataPreferences p;
    EXPECT_EQ(p.FileName(), "fileName.savefile");
    // The slot number goes between the name and the extension.
    EXPECT_EQ(p.FileName(2), "fileName2.savefile");
}

TEST(SaveSettings, TheGamesAssetLoads)
{
    // Reads the asset from the source tree, so an edit to the shipped settings that breaks loading
    // or turns encryption off fails here. The built-in default is off.
    Result<SaveDataPreferences> p =
        SaveDataPreferences::Load(std::filesystem::path(UV_SOURCE_DIR) / "content");
    ASSERT_TRUE(p.ok()) << p.message();
    EXPECT_NE(p->fileName, "");
    EXPECT_TRUE(p->EncryptSaveFile);
}

TEST(SaveSettings, MissingOrBrokenAssetFallsBackToTheDefaultsWithoutLoggingTheKey)
{
    struct Case {
        const char* name;
        const char* content;  // null: no asset file at all
        const char* reason;
    };
    // Where there is an asset, it carries a key text that must not show up in the log, even though
    // the asset is refused. The second case is not JSON because its closing brace is left out.
    const std::vector<Case> cases = {
        {"no asset", nullptr, "cannot read"},
        {"not JSON", "{\"EncryptionKey\": \"asset-secret\"", "not valid JSON"},
        {"wrong type", R"({"EncryptionKey": "asset-secret", "EncryptSaveFile": "yes"})", "EncryptSaveFile"},
        {"a path as file name", R"({"EncryptionKey": "asset-secret", "fileName": "../../elsewhere"})",
         "plain names"},
    };
    const std::filesystem::path root = savetest::FreshTestFolder();
    const std::filesystem::path asset = root / "data" / "Corvanel" / "SaveTool" / "SaveDataPreferences.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the asset of the case before, so a case without one really finds none wherever
        // it stands in the table.
        std::filesystem::remove_all(root / "data");
        if (c.content != nullptr) {
            std::filesystem::create_directories(asset.parent_path());
            WriteBytes(asset, c.content);
        }
        // Must be in place before the settings are read, or the logged reason would be missed.
        uv::log::Capture log;
        // Called again for each case though the root stays the same: the asset has changed, and
        // current() is expected to read it anew after this call.
        SaveDataPreferences::SetContentRoot(root);
        const SaveDataPreferences& p = SaveDataPreferences::current();
        // One bad field drops the whole asset: in the last two cases the key is well formed, yet
        // the default key is used.
        EXPECT_EQ(p.fileName, "fileName");
        EXPECT_FALSE(p.EncryptSaveFile);
        EXPECT_EQ(p.EncryptionKey, "defaultcipher");
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_FALSE(log.Contains("asset-secret"));
    }

    // The folder is still there from the last case, so the file can be written directly.
    WriteBytes(asset, R"({"type": "SaveDataPreferences", "fileFormat": "sav", "EncryptionKey": "k"})");
    SaveDataPreferences::SetContentRoot(root);
    EXPECT_EQ(SaveDataPreferences::current().FileName(),
              "fileName.sav");  // fields left out keep the defaults
    EXPECT_EQ(SaveDataPreferences::current().EncryptionKey, "k");
    // Drops the settings with key "k", which would otherwise stay in force for tests that run
    // later in the same process.
    SaveDataPreferences::ResetCurrent();
}

class ExampleComponent : public savetest::SaveFolderTest {};

TEST_F(ExampleComponent, StoreThenLoadBringsEveryValueBack)
{
    // Distinct, non-default values, so a field that was skipped or swapped on the way would show.
    ExampleData stored;
    stored.PlayerName = "Ana";
    stored.SuperJump = true;
    stored.Hp = 42;
    stored.Damage = 2.75f;
    stored.MinimapPosition = {0.1f, -3};
    stored.Position = {1, 2, 3.5f};
    stored.CustomClass = {7, "tag"};
    ASSERT_TRUE(stored.Store().ok());
    // SavedData keeps the order in which values were first saved, so this is also the order of the
    // keys in the file.
    const std::vector<std::string> order = {"PlayerName",      "SuperJump", "Hp",         "Damage",
                                            "MinimapPosition", "Position",  "CustomClass"};
    std::vector<std::string> keys;
    for (const auto& [key, value] : stored.Data().SavedData()) keys.push_back(key);
    EXPECT_EQ(keys, order);

    // A second object, so its values can come from nowhere but the file.
    ExampleData loaded;
    ASSERT_TRUE(loaded.Load().ok());
    EXPECT_EQ(loaded.PlayerName, "Ana");
    EXPECT_TRUE(loaded.SuperJump);
    EXPECT_EQ(loaded.Hp, 42);
    EXPECT_EQ(loaded.Damage, 2.75f);
    // 0.1f has no exact binary form, so equality here needs a text form that gives the same float
    // back.
    EXPECT_EQ(loaded.MinimapPosition, (uv::Vec2{0.1f, -3}));
    EXPECT_EQ(loaded.Position, (uv::Vec3{1, 2, 3.5f}));
    EXPECT_EQ(loaded.CustomClass, (Example{7, "tag"}));
}

TEST_F(ExampleComponent, KeysStoreAndLoadInPlay)
{
    uv::World world;
    auto* example = world.CreateObject("Example")->AddComponent<ExampleData>();
    example->Hp = 5;
    // Presses for one step and releases for another, so the world sees the key go up before the
    // next tap begins.
    auto tap = [&](uv::input::Key key) {
        uv::input::InjectKey(world, key, true);
        world.Step(1.0f / 60.0f);
        uv::input::InjectKey(world, key, false);
        world.Step(1.0f / 60.0f);
    };
    tap(uv::input::Key::S);
    EXPECT_TRUE(std::filesystem::exists(MainFile())) << "S writes the file";
    // Changed in memory but not stored, so the 5 expected after L must come from the file.
    example->Hp = 99;
    tap(uv::input::Key::L);
    EXPECT_EQ(example->Hp, 5) << "L reads it back";
}

}  // namespace
}  // namespace Corvanel::Save
