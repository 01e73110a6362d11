// The pause menu: it holds game time while open, reads the zoom, sound and quality in use when it
// opens, and its toggles, drop-down and resume button change them; its ways out show only while
// something answers them, and Resume has the focus first.
#include "flow/PauseManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/UIManager.h"
#include "localization/LocalizationManager.h"
#include "platform/content/files.h"
#include "platform/content/prefs.h"
#include "platform/audio/audio.h"
#include "platform/core/app.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace {

/// Counts fixed steps and runs a routine that waits one second of game time.
class Clockwork : public uv::Component {
public:
    int fixedSteps = 0;
    bool waited = false;

protected:
    // The second is counted from the component's first run, so frames spent before the pause
    // already use up a little of it.
    void Start() override { StartRoutine(WaitASecond()); }
    void FixedUpdate() override { ++fixedSteps; }

private:
    uv::Routine WaitASecond()
    {
        co_await uv::WaitForSeconds{1.0f};
        waited = true;
    }
};

class PauseMenuTest : public WorldTest {
protected:
    PauseMenuTest()
    {
        // The zoom is read from and saved to this camera, so it has to exist before the menu
        // opens.
        camera = world->CreateObject("Main Camera")->AddComponent<uv::Camera>();
        ui = world->CreateObject("Services")->AddComponent<UIManager>();
        ui->init();
    }
    /// Opens the menu the way the game does and returns its pause manager.
    PauseManager* Open()
    {
        // Each call builds a new canvas, so pointers into the previous menu must not be used after
        // it. If loading fails the result is null, which callers assert on before going further.
        ui->Load(UIManager::PAUSE_MENU);
        EXPECT_TRUE(ui->ActCanvas) << "the pause menu canvas loads";
        return ui->ActCanvas ? ui->ActCanvas->GetComponent<PauseManager>() : nullptr;
    }
    // Looks the toggle up in the canvas open now, so it needs an open menu. A wrong path gives
    // null rather than a failure of its own.
    uv::Toggle* ToggleAt(const std::string& path) const
    {
        uv::Object* o = ui->ActCanvas->Find(path);
        return o != nullptr ? o->GetComponent<uv::Toggle>() : nullptr;
    }
    // Keeps the order of the paths, so a result can be compared with a list such as {true, false,
    // false}.
    std::vector<bool> States(const std::vector<std::string>& paths) const
    {
        std::vector<bool> out;
        for (const auto& p : paths) out.push_back(ToggleAt(p)->IsOn());
        return out;
    }
    float Level(const char* name) const
    {
        // The start value is no level used here, so a name the mixer does not know fails the
        // comparison instead of passing as 0 dB.
        float db = 999;
        uv::AudioMixer::Of(*world).GetFloat(name, db);
        return db;
    }

    // The order fixes the meaning of the expected lists: zoom values 24, 16 and 12, and below it
    // quality levels 0, 1 and 2.
    const std::vector<std::string> zoom{"Panel/CloseZoom", "Panel/MediumZoom", "Panel/FarZoom"};
    const std::vector<std::string> quality{"Panel/LowQuality", "Panel/MediumQuality", "Panel/HighQuality"};
    uv::Camera* camera = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(PauseMenuTest, OpeningStopsGameTimeAndResumingStartsItAgain)
{
    auto* clock = world->CreateObject("Clock")->AddComponent<Clockwork>();
    // Some fixed steps must have happened before the pause; otherwise an unchanged count would
    // prove nothing.
    Frames(3);
    const int before = clock->fixedSteps;
    ASSERT_GT(before, 0);

    int resumed = 0;
    // The request is shared by the whole program and the listener refers to a local, so it is
    // removed at the end of the test.
    uv::ListenerId listener = PauseManager::UnPauseRequested().Add([&] { ++resumed; });
    PauseManager* menu = Open();
    ASSERT_NE(menu, nullptr);
    // Three times the routine's wait: if the wait ran on while paused, it would be over by now.
    Seconds(3);
    EXPECT_EQ(world->time().timeScale, 0);
    EXPECT_EQ(clock->fixedSteps, before) << "no fixed steps while paused";
    EXPECT_FALSE(clock->waited) << "timed waits are held";

    // The resume button, as wired in the menu.
    ui->ActCanvas->Find("Panel/Resume")->GetComponent<uv::Button>()->onClick.Invoke();
    EXPECT_EQ(resumed, 1) << "the player's pause toggle hears the resume";
    EXPECT_EQ(world->time().timeScale, 1);
    // A little more than the full second, so the wait ends even if hardly any of it had passed
    // before the pause.
    Seconds(1.1f);
    EXPECT_GT(clock->fixedSteps, before);
    EXPECT_TRUE(clock->waited);
    PauseManager::UnPauseRequested().Remove(listener);
}

TEST_F(PauseMenuTest, AMenuReplacedWithoutResumeDoesNotLeaveTheGameFrozen)
{
    Open();
    EXPECT_EQ(world->time().timeScale, 0);
    // Swaps the canvas without any resume, so time can only be released by the menu going away.
    // The frame after it lets the old canvas be removed.
    ui->Load(UIManager::CLEAN_UI);
    Frames(1);
    EXPECT_EQ(world->time().timeScale, 1);
}

TEST_F(PauseMenuTest, OpeningShowsTheZoomSoundAndQualityInUse)
{
    struct Case {
        float ppu, music, sfx;
        int quality;
        std::vector<bool> zoom, quality3;
        bool musicOn, sfxOn;
    };
    // The menu's values: zoom 24 / 16 / 12, on 0 dB, off -80 dB, quality 0 / 1 / 2.
    const std::vector<Case> cases{
        {24, 0, -80, 0, {true, false, false}, {true, false, false}, true, false},
        {16, -80, 0, 1, {false, true, false}, {false, true, false}, false, true},
        {12, -6, -6, 2, {false, false, true}, {false, false, true}, false, false},
        // A zoom that matches none leaves the toggles as authored (all off).
        {20, 0, 0, 2, {false, false, false}, {false, false, true}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppu);
        camera->pixelsPerUnit = c.ppu;
        uv::AudioMixer::Of(*world).SetFloat("MusicVolume", c.music);
        uv::AudioMixer::Of(*world).SetFloat("SfxVolume", c.sfx);
        uv::app::SetQualityLevel(c.quality);
        PauseManager* menu = Open();
        ASSERT_NE(menu, nullptr);
        // The value in use is kept even where no toggle stands for it, so 20 stays 20 instead of
        // snapping to a listed zoom.
        EXPECT_EQ(menu->actPPU, static_cast<int>(c.ppu));
        EXPECT_EQ(States(zoom), c.zoom);
        EXPECT_EQ(States(quality), c.quality3);
        EXPECT_EQ(ToggleAt("Panel/Music")->IsOn(), c.musicOn);
        EXPECT_EQ(ToggleAt("Panel/Effects")->IsOn(), c.sfxOn);
        EXPECT_EQ(uv::app::QualityLevel(), c.quality) << "reading the settings changes none of them";
        // Setting the toggles while opening must not act like a click. If it did, the -6 dB of the
        // third case would be overwritten by the toggle's own on or off level.
        EXPECT_FLOAT_EQ(Level("MusicVolume"), c.music);
        // Removes this menu and lets a frame pass, so the next case opens a new one that reads the
        // new settings.
        ui->Clean();
        Frames(1);
    }
}

TEST_F(PauseMenuTest, TogglesSetZoomSoundAndQuality)
{
    // Starts at the middle zoom, so both choices below differ from the camera's value and a camera
    // moved too early would be noticed.
    camera->pixelsPerUnit = 16;
    uv::app::SetQualityLevel(2);
    PauseManager* menu = Open();
    ASSERT_NE(menu, nullptr);

    // Zoom: the choice moves at once, the camera only when the options are saved (resume).
    ToggleAt("Panel/CloseZoom")->SetIsOn(true);
    EXPECT_EQ(menu->actPPU, 24);
    EXPECT_EQ(States(zoom), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit, 16);
    ToggleAt("Panel/FarZoom")->SetIsOn(true);
    EXPECT_EQ(States(zoom), (std::vector<bool>{false, false, true}));
    // Switching off the chosen toggle is undone, since one zoom must remain chosen; actPPU stays
    // at 12 with it.
    ToggleAt("Panel/FarZoom")->SetIsOn(false);
    EXPECT_EQ(States(zoom), (std::vector<bool>{false, false, true})) << "the chosen zoom stays chosen";
    EXPECT_EQ(menu->actPPU, 12);

    // Sound: each toggle drives its own mixer level.
    ToggleAt("Panel/Music")->SetIsOn(false);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), -80);
    // The effects level must not move with the music, which would happen if both toggles were
    // wired to one mixer name.
    EXPECT_FLOAT_EQ(Level("SfxVolume"), 0);
    ToggleAt("Panel/Effects")->SetIsOn(false);
    EXPECT_FLOAT_EQ(Level("SfxVolume"), -80);
    ToggleAt("Panel/Music")->SetIsOn(true);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), 0);

    // Quality: applied at once, one choice shown.
    ToggleAt("Panel/LowQuality")->SetIsOn(true);
    EXPECT_EQ(uv::app::QualityLevel(), 0);
    EXPECT_EQ(States(quality), (std::vector<bool>{true, false, false}));
    ToggleAt("Panel/MediumQuality")->SetIsOn(true);
    EXPECT_EQ(uv::app::QualityLevel(), 1);
    EXPECT_EQ(States(quality), (std::vector<bool>{false, true, false}));
    // The same rule as for zoom: switching off the chosen quality changes neither the toggles nor
    // the level in force.
    ToggleAt("Panel/MediumQuality")->SetIsOn(false);
    EXPECT_EQ(States(quality), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(uv::app::QualityLevel(), 1);

    ui->ActCanvas->Find("Panel/Resume")->GetComponent<uv::Button>()->onClick.Invoke();
    // The camera goes from 16 straight to 12, the last choice; the 24 picked in between never
    // reaches it.
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit, 12) << "resume saves the chosen zoom";
}

TEST_F(PauseMenuTest, LanguageListComesFromTheLocalizationManager)
{
    using Corvanel::Localization::LocalizationManager;
    PauseManager* menu = Open();
    ASSERT_NE(menu, nullptr);
    auto* drop = ui->ActCanvas->Find("Panel/Language")->GetComponent<uv::Dropdown>();
    EXPECT_EQ(drop->options, (std::vector<std::string>{"English"})) << "without a manager: the authored list";
    ui->Clean();
    Frames(1);

    // An empty folder keeps files left by other runs from deciding the language.
    uv::files::SetPersistentDataPath(FreshTestFolder("pause_language"));
    // Inactive until the language list is filled in, so the manager does not start up with an
    // empty one.
    uv::Object* holder = world->CreateObjectInactive("Languages");
    auto* languages = holder->AddComponent<LocalizationManager>();
    languages->currentsLanguages = {{"English", "English.json"}, {"Español", "Spanish.strings"}};
    holder->SetActive(true);
    ASSERT_EQ(LocalizationManager::current(), languages);
    languages->LoadLanguage(1);

    // The list is taken when the menu opens, so a menu opened before the manager existed has to be
    // replaced.
    Open();
    drop = ui->ActCanvas->Find("Panel/Language")->GetComponent<uv::Dropdown>();
    EXPECT_EQ(drop->options, languages->LanguageNames());
    EXPECT_EQ(drop->Value(), 1) << "the language in force is shown";
    // Acts as the player's pick: the manager switches language and the choice is stored.
    drop->SetValue(0);
    EXPECT_EQ(languages->CurrentIndex(), 0);
    // The fallback -1 differs from the expected 0, so a value that was never stored fails the
    // check.
    EXPECT_EQ(uv::Prefs::Shared().GetInt("VQLocalizationIndex", -1), 0) << "the choice is remembered";
    EXPECT_EQ(uv::Prefs::Shared().GetString("VQLanguage"), "English");
    // The folder is set for the whole program, so it is not left in force after this test.
    uv::files::SetPersistentDataPath({});
}

TEST_F(PauseMenuTest, TheWaysOutShowOnlyWhileSomethingAnswersThem)
{
    struct Row {
        const char* what;
        bool toBase, toMenu;
    };
    const Row rows[] = {
        {"the main menu's settings: nobody answers", false, false},
        {"only Return to base answered", true, false},
        {"the player answers both", true, true},
    };
    for (const Row& r : rows) {
        int toBase = 0, toMenu = 0;
        // Where a row adds no listener, the id keeps its default value and is still passed to
        // Remove at the end of the round.
        uv::ListenerId a, b;
        // The listeners are in place before the menu opens, because the buttons are expected to be
        // shown or hidden as soon as it has.
        if (r.toBase) a = PauseManager::ReturnToBaseRequested().Add([&toBase] { ++toBase; });
        if (r.toMenu) b = PauseManager::QuitToMenuRequested().Add([&toMenu] { ++toMenu; });
        ASSERT_NE(Open(), nullptr);
        uv::Object* back = ui->ActCanvas->Find("Panel/ReturnToBase");
        uv::Object* quit = ui->ActCanvas->Find("Panel/QuitToMenu");
        ASSERT_NE(back, nullptr);
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(back->ActiveSelf(), r.toBase) << r.what;
        EXPECT_EQ(quit->ActiveSelf(), r.toMenu) << r.what;
        if (r.toBase) {
            back->GetComponent<uv::Button>()->onClick.Invoke();
            EXPECT_EQ(toBase, 1) << r.what;
            // Leaving through Return to base must release game time as Resume does, or the next
            // scene would start frozen.
            EXPECT_EQ(world->time().timeScale, 1) << r.what;
        }
        if (r.toMenu) {
            quit->GetComponent<uv::Button>()->onClick.Invoke();
            EXPECT_EQ(toMenu, 1) << r.what;
        }
        // Both go before the next round; a listener left over would make a button show in a row
        // that expects it hidden.
        PauseManager::ReturnToBaseRequested().Remove(a);
        PauseManager::QuitToMenuRequested().Remove(b);
        ui->Clean();
        Frames(1);
    }
}

TEST_F(PauseMenuTest, ResumeHasTheFocusFirstAndCancelResumes)
{
    int resumed = 0;
    uv::ListenerId listener = PauseManager::UnPauseRequested().Add([&] { ++resumed; });
    ASSERT_NE(Open(), nullptr);
    // Checked without a frame in between, so the focus has to be set while the menu opens.
    uv::Selectable* focused = uv::ui::Focused(*world);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetObject().Name(), "Resume");
    // Cancel must do everything the resume button does: raise the request once and let time run
    // again.
    uv::ui::Cancel(*world);
    Frames(1);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(world->time().timeScale, 1);
    PauseManager::UnPauseRequested().Remove(listener);
}

}  // namespace
