// The player's settings over the preference store: ranges, defaults, the change event, and what a
// later start reads back.
#include "flow/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/content/files.h"
#include "platform/content/prefs.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test runs on a store in a fresh folder, and the path is emptied again at the end. The tests
// write through Settings or straight into uv::Prefs, and call Restart where a value has to come
// from disk rather than memory. Handlers added to the two change events are removed inside the
// test that added them.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : dir_(FreshTestFolder("settings")) { uv::files::SetPersistentDataPath(dir_ / "a"); }
    ~SettingsTest() override { uv::files::SetPersistentDataPath({}); }
    // Reads the store again from disk, as the next start would.
    void Restart()
    {
        // The path moves away first, so that setting it back is a real change and not a repeat of
        // the current folder.
        uv::files::SetPersistentDataPath(dir_ / "elsewhere");
        uv::files::SetPersistentDataPath(dir_ / "a");
    }
    fs::path dir_;
};

TEST_F(SettingsTest, ValuesAreKeptInRangeSavedAtOnceAndReadBackAtTheNextStart)
{
    EXPECT_EQ(Settings::Get(Setting::MusicVolume), 100) << "default";
    EXPECT_EQ(Settings::Get(Setting::InterfaceScale), 100);
    struct Case {
        Setting setting;
        int written;
        int kept;
    };
    // Each row pairs the value written with the one that must be kept: 250 for InterfaceScale
    // comes back as its upper limit 200, and 5 for TouchControlsOpacity as its lower limit 20.
    const std::vector<Case> cases{
        {Setting::MusicVolume, 35, 35},       {Setting::EffectsVolume, -20, 0},
        {Setting::InterfaceScale, 250, 200},  {Setting::TouchControlsOpacity, 5, 20},
        {Setting::Fullscreen, 1, 1},          {Setting::AttackHold, 0, 0},
    };
    for (const Case& c : cases) Settings::Set(c.setting, c.written);
    // No separate save comes before this, so Set itself must have written the values.
    Restart();
    for (const Case& c : cases) EXPECT_EQ(Settings::Get(c.setting), c.kept) << Settings::Name(c.setting);

    Settings::ResetAll();
    Restart();
    for (const Case& c : cases)
        EXPECT_EQ(Settings::Get(c.setting), Settings::RangeOf(c.setting).fallback) << Settings::Name(c.setting);
}

TEST_F(SettingsTest, AStoredValueOutOfRangeReadsAsTheNearestAllowedOne)
{
    // This goes past Settings::Set, so the limit must be applied on reading too: the stored 9
    // comes back as 2.
    uv::Prefs::Shared().SetInt(Settings::Key(Setting::Quality), 9);
    uv::Prefs::Shared().SetString(Settings::Key(Setting::Zoom), "close");
    EXPECT_EQ(Settings::Get(Setting::Quality), 2);
    EXPECT_EQ(Settings::Get(Setting::Zoom), 0) << "a text where a number belongs reads as the default";
}

TEST_F(SettingsTest, TheChangeEventNamesTheSettingOnlyWhenItsValueChanged)
{
    std::vector<Setting> seen;
    auto id = Settings::Changed().Add([&](Setting s) { seen.push_back(s); });
    Settings::Set(Setting::Rumble, 0);
    Settings::Set(Setting::Rumble, 0);
    Settings::Set(Setting::MusicVolume, 100);  // the default, already in force
    Settings::Set(Setting::MusicVolume, 140);  // brought to 100: no change either
    // The handler holds a reference to the local vector, so it has to go before the test returns.
    Settings::Changed().Remove(id);
    EXPECT_EQ(seen, std::vector<Setting>{Setting::Rumble});
}

TEST_F(SettingsTest, TheBindingOverridesAreKeptAsTextAndClearedWhenEmpty)
{
    int changes = 0;
    auto id = Settings::InputOverridesChanged().Add([&] { ++changes; });
    Settings::SetInputOverrides(R"({"Player/Attack": ["<Keyboard>/space"]})");
    Restart();
    EXPECT_EQ(Settings::InputOverrides(), R"({"Player/Attack": ["<Keyboard>/space"]})");
    Settings::SetInputOverrides("");
    EXPECT_FALSE(uv::Prefs::Shared().HasKey("Settings.InputOverrides"));
    Settings::InputOverridesChanged().Remove(id);
    // One for the text set and one for its clearing; the restart in between adds none.
    EXPECT_EQ(changes, 2);
}

TEST(SettingsNames, EveryNameIsFoundBackAndUnknownNamesAreNone)
{
    // The cast relies on the settings being numbered from 0 to kCount - 1 without gaps.
    for (std::size_t i = 0; i < Settings::kCount; ++i) {
        const auto s = static_cast<Setting>(i);
        EXPECT_EQ(Settings::FromName(Settings::Name(s)), s);
        const Settings::Range r = Settings::RangeOf(s);
        EXPECT_LE(r.min, r.fallback);
        EXPECT_LE(r.fallback, r.max);
    }
    EXPECT_EQ(Settings::FromName("Brightness"), std::nullopt);
}

}  // namespace
