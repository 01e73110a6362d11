// The settings applied at start and on change: the volumes to the mixer, the zoom to the camera of
// every scene that starts, the quality, shake and rumble; and the pause menu's choices lasting to
// the next start.
#include <gtest/gtest.h>

#include <vector>

#include "flow/PauseManager.h"
#include "flow/UIManager.h"
#include "platform/animation/feedback.h"
#include "platform/audio/audio.h"
#include "platform/core/app.h"
#include "platform/render/render.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"
#include "settings/SettingsApplier.h"
#include "settings_fixture.h"

namespace {

// The helpers look at world when they are called, so they work on the new world after a Restart.
// Pointers they returned before it are dead by then.
class SettingsAppliedTest : public SettingsWorldTest {
protected:
    float Level(const char* name) const
    {
        // The expected levels lie between -80 and 0, so if GetFloat leaves the variable alone, 999
        // makes the check fail instead of passing by chance.
        float db = 999;
        uv::AudioMixer::Of(*world).GetFloat(name, db);
        return db;
    }
    uv::Camera* AddCamera(float ppu)
    {
        auto* camera = world->CreateObject("Main Camera")->AddComponent<uv::Camera>();
        camera->pixelsPerUnit = ppu;
        return camera;
    }
    SettingsApplier* StartServices()
    {
        auto* applier = world->CreateObject("SettingsApplier")->AddComponent<SettingsApplier>();
        // The frame lets the applier start and apply the stored settings; checks made before it
        // would still see the old state.
        Frames(1);
        return applier;
    }
};

TEST_F(SettingsAppliedTest, TheVolumeCurveRunsFromSilenceToFullLevel)
{
    struct Case {
        int percent;
        float decibels;
    };
    // The levels between the ends follow 40 * log10(percent / 100): 10 gives 40 * -1 = -40, and 50
    // gives 40 * -0.30103 = -12.0412. Zero has no logarithm and gets the floor of -80, which 1
    // reaches exactly. Values out of range count as the nearest end: -5 as 0 and 120 as 100.
    for (const Case& c : std::vector<Case>{{0, -80}, {1, -80}, {10, -40}, {50, -12.0412f}, {100, 0}, {-5, -80}, {120, 0}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_NEAR(SettingsApplier::VolumeDecibels(c.percent), c.decibels, 0.001f);
    }
    EXPECT_LT(SettingsApplier::VolumeDecibels(40), SettingsApplier::VolumeDecibels(60)) << "louder as it rises";
}

TEST_F(SettingsAppliedTest, StoredSettingsAreAppliedAtStartAndOnChange)
{
    // Set before the restart, so the values applied below have come back from disk and not from
    // memory.
    Settings::Set(Setting::MusicVolume, 50);
    Settings::Set(Setting::EffectsVolume, 0);
    Settings::Set(Setting::Zoom, 24);
    Settings::Set(Setting::Quality, 1);
    Settings::Set(Setting::ScreenShake, 0);
    Settings::Set(Setting::Rumble, 0);
    Settings::Set(Setting::InterfaceScale, 150);
    Restart();
    // The interface scale is kept for the process and outlives the restart. Going back to 1 makes
    // sure the 1.5 checked below comes from the applier's start.
    uv::ui::SetInterfaceScale(1);

    // The camera exists before the services do, so its own 16 has to be replaced by the stored 24
    // when the applier starts.
    uv::Camera* camera = AddCamera(16);
    StartServices();
    EXPECT_NEAR(Level("MusicVolume"), -12.04f, 0.01f);
    EXPECT_FLOAT_EQ(Level("SfxVolume"), -80);
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit, 24);
    EXPECT_EQ(uv::app::QualityLevel(), 1);
    EXPECT_FALSE(uv::feedback::ShakeEnabled(*world));
    EXPECT_FALSE(uv::feedback::RumbleEnabled(*world));
    EXPECT_FLOAT_EQ(uv::ui::InterfaceScale(), 1.5f);

    // A change applies at once.
    Settings::Set(Setting::EffectsVolume, 100);
    Settings::Set(Setting::Quality, 0);
    Settings::Set(Setting::Rumble, 1);
    Settings::Set(Setting::Zoom, 12);
    Settings::Set(Setting::InterfaceScale, 200);
    // No frame runs between the changes and these checks: a changed setting must take effect
    // within the call to Set.
    EXPECT_FLOAT_EQ(uv::ui::InterfaceScale(), 2.0f);
    EXPECT_FLOAT_EQ(Level("SfxVolume"), 0);
    EXPECT_EQ(uv::app::QualityLevel(), 0);
    EXPECT_TRUE(uv::feedback::RumbleEnabled(*world));
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit, 12);

    // The next scene's camera gets the zoom when it starts.
    world->Destroy(&camera->GetObject());
    // The old camera is gone after this, so only next may be used from here on. It begins at 16
    // and needs a frame of its own to start and take the zoom of 12.
    Frames(1);
    uv::Camera* next = AddCamera(16);
    Frames(1);
    EXPECT_FLOAT_EQ(next->pixelsPerUnit, 12);
}

TEST_F(SettingsAppliedTest, FullScreenSwitchedByTheWindowIsRememberedAsTheSetting)
{
    // The applier has to be running before the event is raised, or nobody would turn it into a
    // setting. The restart afterwards proves that it was written to disk.
    StartServices();
    uv::Window::FullscreenChanged().Invoke(true);  // what F11 on the window raises
    Restart();
    EXPECT_EQ(Settings::Get(Setting::Fullscreen), 1);
}

TEST_F(SettingsAppliedTest, ZoomZeroKeepsTheScenesOwnCamera)
{
    // Nothing is stored, so the zoom setting is 0, which stands for no choice. The 20 matches
    // neither of the zooms on offer, 12 and 24, so an applied one would show.
    uv::Camera* camera = AddCamera(20);
    StartServices();
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit, 20);
}

TEST_F(SettingsAppliedTest, ThePauseMenusChoicesLastToTheNextStart)
{
    uv::Camera* camera = AddCamera(16);
    StartServices();
    auto* ui = world->CreateObject("Services")->AddComponent<UIManager>();
    ui->init();
    ui->Load(UIManager::PAUSE_MENU);
    ASSERT_TRUE(ui->ActCanvas);
    auto toggle = [&](const char* path) { return ui->ActCanvas->Find(path)->GetComponent<uv::Toggle>(); };
    toggle("Panel/FarZoom")->SetIsOn(true);
    toggle("Panel/Music")->SetIsOn(false);
    toggle("Panel/LowQuality")->SetIsOn(true);
    // Resume closes the menu and keeps the choices. Far zoom is 12 pixels per unit, which the
    // camera has without another frame.
    ui->ActCanvas->Find("Panel/Resume")->GetComponent<uv::Button>()->onClick.Invoke();
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit, 12);

    Restart();
    // The quality level is not tied to a world, so the 0 chosen above would still be in force
    // after the restart. Setting 2 first means the final 0 can only come from the stored setting.
    uv::app::SetQualityLevel(2);
    uv::Camera* again = AddCamera(16);
    StartServices();
    EXPECT_FLOAT_EQ(again->pixelsPerUnit, 12) << "the zoom chosen in the pause menu";
    EXPECT_FLOAT_EQ(Level("MusicVolume"), -80);
    EXPECT_EQ(uv::app::QualityLevel(), 0);
}

TEST_F(SettingsAppliedTest, ResumingWithoutChoosingAZoomStoresNone)
{
    // The camera's 20 is what the menu finds in the scene. Saving must not take it for a choice,
    // or this scene's zoom would be forced on the others.
    AddCamera(20);
    auto* ui = world->CreateObject("Services")->AddComponent<UIManager>();
    ui->init();
    ui->Load(UIManager::PAUSE_MENU);
    ASSERT_TRUE(ui->ActCanvas);
    ui->ActCanvas->GetComponent<PauseManager>()->saveOptions();
    EXPECT_EQ(Settings::Get(Setting::Zoom), 0) << "other scenes keep their own zoom";
}

}  // namespace
