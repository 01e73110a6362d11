// The settings screen: opened from the main menu and from the pause menu, Back returning to the
// menu it came from with the focus; the stored settings shown; sliders worked by the keyboard focus
// and by a pointer; every change stored at once; the language row.
#include <gtest/gtest.h>

#include "flow/MainMenuManager.h"
#include "flow/PauseManager.h"
#include "flow/UIManager.h"
#include "localization/LocalizationManager.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "settings/SettingsScreen.h"
#include "settings/StepChooser.h"
#include "support/label_fit.h"
#include "support/ui_pointer.h"
#include "settings_fixture.h"

namespace {

// Two canvases matter here: ActCanvas is the menu underneath, and ActAditiveCanvas is the settings
// screen laid over it. The constructor only prepares the camera and the UIManager; each test loads
// the menu or screen it needs.
class SettingsScreenTest : public SettingsWorldTest {
protected:
    SettingsScreenTest()
    {
        world->CreateObject("Main Camera")->AddComponent<uv::Camera>();
        ui = world->CreateObject("Services")->AddComponent<UIManager>();
        ui->init();
    }
    // Gives null when no screen is open, the path is unknown or the component is missing. Many
    // checks use the result directly, so a renamed object in the canvas stops the test there.
    template <class T>
    T* At(const char* path) const
    {
        uv::Object* o = ui->ActAditiveCanvas ? ui->ActAditiveCanvas->Find(path) : nullptr;
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    // Raises the button's event directly, without focus or pointer, and the path must exist.
    void Click(uv::Object* canvas, const char* path) { canvas->Find(path)->GetComponent<uv::Button>()->onClick.Invoke(); }
    UIManager* ui = nullptr;
};

TEST_F(SettingsScreenTest, FromTheMainMenuAndBack)
{
    ui->Load("MainMenu");
    ASSERT_TRUE(ui->ActCanvas);
    Frames(1);
    auto* settingsButton = ui->ActCanvas->Find("Buttons/Settings")->GetComponent<uv::Button>();
    // The menu's button is focused and submitted rather than clicked, because the test ends by
    // checking that the focus comes back to this very button.
    ASSERT_TRUE(uv::ui::SetFocus(*world, settingsButton));
    uv::ui::Submit(*world);
    Frames(1);
    ASSERT_TRUE(ui->ActAditiveCanvas);
    EXPECT_EQ(ui->ActAditiveCanvas->Name(), "SettingsScreen(Clone)");
    EXPECT_EQ(uv::ui::FocusCanvas(*world), ui->ActAditiveCanvas->GetComponent<uv::Canvas>());
    EXPECT_EQ(uv::ui::Focused(*world), At<uv::Slider>("Settings/Music")) << "the first slider has the focus";
    Click(ui->ActAditiveCanvas.Get(), "Settings/Back");
    Frames(1);
    EXPECT_FALSE(ui->ActAditiveCanvas);
    EXPECT_EQ(uv::ui::FocusCanvas(*world), ui->ActCanvas->GetComponent<uv::Canvas>()) << "the menu has the focus again";
    EXPECT_EQ(uv::ui::Focused(*world), settingsButton);
}

TEST_F(SettingsScreenTest, FromThePauseMenuAndBackWhileTheGameStaysPaused)
{
    ui->Load(UIManager::PAUSE_MENU);
    ASSERT_TRUE(ui->ActCanvas);
    Frames(1);
    auto* settingsButton = ui->ActCanvas->Find("Panel/Settings")->GetComponent<uv::Button>();
    ASSERT_TRUE(uv::ui::SetFocus(*world, settingsButton));
    uv::ui::Submit(*world);
    Frames(1);
    ASSERT_TRUE(ui->ActAditiveCanvas);
    EXPECT_EQ(ui->ActAditiveCanvas->Name(), "SettingsScreen(Clone)");
    EXPECT_EQ(world->time().timeScale, 0) << "still paused under the settings";
    // Cancel (Escape) closes it like Back.
    uv::ui::Cancel(*world);
    Frames(1);
    EXPECT_FALSE(ui->ActAditiveCanvas);
    // Closing the settings must not let the game run on: the pause menu underneath still has its
    // hold on the time.
    EXPECT_TRUE(ui->ActCanvas->GetComponent<PauseManager>()->HoldsTime());
    EXPECT_EQ(uv::ui::Focused(*world), settingsButton) << "the pause menu's focus is back where it was";
}

TEST_F(SettingsScreenTest, ShowsTheStoredSettingsAndStoresEveryChange)
{
    // Stored before the screen is loaded, so the widgets have to pick them up when it opens: 40 on
    // the slider, 12 as the far zoom, and 0 for the attack hold, which reads "Toggle".
    Settings::Set(Setting::MusicVolume, 40);
    Settings::Set(Setting::Zoom, 12);
    Settings::Set(Setting::AttackHold, 0);
    ui->LoadAditive("SettingsScreen");
    Frames(1);
    auto* music = At<uv::Slider>("Settings/Music");
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->Value(), 40);
    EXPECT_EQ(At<uv::Label>("Settings/MusicValue")->text, "40 %");
    EXPECT_TRUE(At<uv::Toggle>("Settings/FarZoom")->IsOn());
    EXPECT_FALSE(At<uv::Toggle>("Settings/CloseZoom")->IsOn());
    EXPECT_EQ(At<uv::Label>("Settings/AttackHold/Label")->text, "Toggle");
    EXPECT_FLOAT_EQ(At<uv::Slider>("Settings/InterfaceScale")->minValue, 100);

    // Keyboard focus: left and right step the slider (it keeps the focus), down moves on.
    ASSERT_EQ(uv::ui::Focused(*world), music);
    // One step is 5, so the three moves go 40, 45, 50 and back to 45. Moving both ways also shows
    // that Left is taken by the slider and does not move the focus.
    uv::ui::Navigate(*world, uv::ui::MoveDirection::Right);
    uv::ui::Navigate(*world, uv::ui::MoveDirection::Right);
    uv::ui::Navigate(*world, uv::ui::MoveDirection::Left);
    Frames(1);
    EXPECT_EQ(uv::ui::Focused(*world), music);
    EXPECT_EQ(Settings::Get(Setting::MusicVolume), 45);
    EXPECT_EQ(At<uv::Label>("Settings/MusicValue")->text, "45 %");
    uv::ui::Navigate(*world, uv::ui::MoveDirection::Down);
    Frames(1);
    EXPECT_EQ(uv::ui::Focused(*world), At<uv::Slider>("Settings/Effects"));

    // A pointer: a press at the right end, then dragged to the left end.
    auto corners = music->GetComponent<uv::RectTransform>()->ScreenCorners();
    ASSERT_TRUE(corners);
    // Corners 0 and 1 lie on the left edge, so their mean height is the middle of the slider;
    // corner 2 gives the right edge.
    const float y = ((*corners)[0].y + (*corners)[1].y) / 2;
    // One unit inside the right edge, so that the press still hits the slider. That may fall just
    // short of the full value, hence at least 99 below instead of exactly 100.
    uv::ui::PointerDown(*world, uv::kMousePointerId, {(*corners)[2].x - 1, y});
    Frames(1);
    EXPECT_GE(Settings::Get(Setting::MusicVolume), 99);
    // The pointer ends 30 units outside the slider. The drag keeps hold of it all the same, and
    // the value stops at 0 instead of going below.
    uv::ui::PointerMove(*world, uv::kMousePointerId, {(*corners)[0].x - 30, y});
    uv::ui::PointerUp(*world, uv::kMousePointerId, {(*corners)[0].x - 30, y});
    Frames(1);
    EXPECT_EQ(Settings::Get(Setting::MusicVolume), 0);

    // Toggles: exclusive zoom and quality, switches with their words.
    At<uv::Toggle>("Settings/CloseZoom")->SetIsOn(true);
    EXPECT_EQ(Settings::Get(Setting::Zoom), 24);
    EXPECT_FALSE(At<uv::Toggle>("Settings/FarZoom")->IsOn());
    // Switching off the chosen toggle of an exclusive group is refused, so the zoom cannot end up
    // with no toggle on.
    At<uv::Toggle>("Settings/CloseZoom")->SetIsOn(false);
    EXPECT_TRUE(At<uv::Toggle>("Settings/CloseZoom")->IsOn()) << "one zoom stays chosen";
    At<uv::Toggle>("Settings/MediumQuality")->SetIsOn(true);
    EXPECT_EQ(Settings::Get(Setting::Quality), 1);
    At<uv::Toggle>("Settings/ScreenShake")->SetIsOn(false);
    EXPECT_EQ(Settings::Get(Setting::ScreenShake), 0);
    EXPECT_EQ(At<uv::Label>("Settings/ScreenShake/Label")->text, "Off");
    At<uv::Toggle>("Settings/MineHold")->SetIsOn(false);
    EXPECT_EQ(Settings::Get(Setting::MineHold), 0);
    At<uv::Toggle>("Settings/Fullscreen")->SetIsOn(true);
    EXPECT_EQ(Settings::Get(Setting::Fullscreen), 1) << "stored; headless has no window to change";
    // The 10 lies under the lowest opacity the setting allows, so 20 is stored.
    At<uv::Slider>("Settings/TouchOpacity")->SetValue(10);
    EXPECT_EQ(Settings::Get(Setting::TouchControlsOpacity), 20) << "kept in range";
}

TEST_F(SettingsScreenTest, TheLanguageRowStepsThroughTheLanguagesByKeysPointerAndTouch)
{
    using Corvanel::Localization::LocalizationManager;
    // Created inactive so that the list of languages is in place before SetActive lets the
    // component wake up; added to an active object, it would start with no list.
    uv::Object* holder = world->CreateObjectInactive("Localization");
    auto* languages = holder->AddComponent<LocalizationManager>();
    languages->currentsLanguages = {{"English", "English.json"}, {"Español", "Spanish.strings"}, {"Deutsch", "German.csv"}};
    holder->SetActive(true);
    languages->LoadLanguage(2);
    // The count is asked for and not taken as three, because a debug build adds a language. The
    // expected indices below that wrap round are worked out from it.
    const int count = languages->LanguageCount();
    const std::vector<std::string> names = languages->LanguageNames();

    ui->LoadAditive("SettingsScreen");
    Frames(1);
    auto* chooser = At<StepChooser>("Settings/Language");
    ASSERT_NE(chooser, nullptr);
    auto* value = At<uv::Label>("Settings/Language/Value");
    auto* caption = At<uv::Label>("Settings/LanguageTitle");
    EXPECT_EQ(value->text, "Deutsch") << "the language in force";
    EXPECT_EQ(caption->text, "Sprache");

    // Keys or pad: down from Full screen to the row, Right and Left step, Submit steps on.
    ASSERT_TRUE(uv::ui::SetFocus(*world, At<uv::Toggle>("Settings/Fullscreen")));
    uv::ui::Navigate(*world, uv::ui::MoveDirection::Down);
    Frames(1);
    EXPECT_EQ(uv::ui::Focused(*world), chooser);
    // The steps start at index 2. With three languages Right wraps to (2 + 1) % 3 = 0, with four
    // it goes to 3; Left returns to 2 and then goes to 1, and Submit moves on to 2 like Right.
    const struct {
        const char* what;
        int expected;
    } steps[] = {{"Right", (2 + 1) % count}, {"Left", 2}, {"Left", 1}, {"Submit", 2}};
    for (const auto& step : steps) {
        if (std::string(step.what) == "Submit")
            uv::ui::Submit(*world);
        else
            uv::ui::Navigate(*world, step.what[0] == 'R' ? uv::ui::MoveDirection::Right : uv::ui::MoveDirection::Left);
        Frames(1);
        EXPECT_EQ(uv::ui::Focused(*world), chooser) << step.what << " keeps the focus on the row";
        EXPECT_EQ(languages->CurrentIndex(), step.expected) << step.what;
        EXPECT_EQ(value->text, names[static_cast<size_t>(step.expected)]) << step.what;
        // The default of -1 is no valid index, so a choice that was never stored fails here.
        EXPECT_EQ(uv::Prefs::Shared().GetInt("VQLocalizationIndex", -1), step.expected) << step.what << " is remembered";
    }

    // The mouse and a finger: the left half steps back, the right half on (round the list).
    const uv::Vec2 middle = WidgetCentre(chooser->GetObject());
    // Continues from index 2: two mouse taps on the left give 1 and 0, a finger on the left wraps
    // to the last language, and two on the right wrap to 0 and then reach 1. Ending on Español is
    // what the caption check below relies on, so a change to the taps affects it too.
    const struct {
        int pointer;
        float dx;
        int expected;
    } taps[] = {{uv::kMousePointerId, -50, 1}, {uv::kMousePointerId, -50, 0}, {0, -50, count - 1}, {0, 50, 0}, {0, 50, 1}};
    for (const auto& tap : taps) {
        // The taps land 50 units to either side of the row's middle; only the side decides the
        // direction.
        const uv::Vec2 at = middle + uv::Vec2{tap.dx, 0};
        uv::ui::PointerDown(*world, tap.pointer, at);
        uv::ui::PointerUp(*world, tap.pointer, at);
        Frames(1);
        EXPECT_EQ(languages->CurrentIndex(), tap.expected) << "pointer " << tap.pointer << " at " << tap.dx;
    }
    EXPECT_EQ(caption->text, "Idioma") << "the row's caption follows the language at once";

    // In every language (the longer test language of debug builds too) every text fits.
    for (int i = 0; i < count; ++i) {
        languages->ChooseLanguage(i);
        ui->ActAditiveCanvas->GetComponent<SettingsScreen>()->ShowSettings();
        // ADD_FAILURE records the misfit and carries on, so one run names every text that does not
        // fit, in each language.
        for (const LabelMisfit& m : LabelsThatDoNotFit(*ui->ActAditiveCanvas))
            ADD_FAILURE() << names[static_cast<size_t>(i)] << ": " << m.Describe();
    }
}

}  // namespace
