// The frame counter, the version label, the community link, the frame-rate limiter, the logging
// components and the stretching beam.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/AvgFps.h"
#include "flow/EnableDisableDebug.h"
#include "flow/GetApplicationVersion.h"
#include "flow/LockFPS.h"
#include "flow/MultiTouchDebug.h"
#include "flow/RaycastSize.h"
#include "flow/urlbutton.h"
#include "flow/Settings.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "support/world_fixture.h"

namespace {

// Each test puts one component on a bare object or a spawned template, drives it by frames,
// settings or direct calls, and reads the result from public fields, the log or the application's
// state. Settings are shared by the whole process, so the fixture resets them both before and
// after each test. The version and the URL opener are global too; the tests that replace them set
// them again at their end.
class DiagnosticsTest : public WorldTest {
protected:
    DiagnosticsTest() { Settings::ResetAll(); }
    ~DiagnosticsTest() override { Settings::ResetAll(); }

    /// The shipped counter canvas.
    AvgFps* Counter()
    {
        uv::Object* canvas = Spawn("UICanvas/FpsCounter");
        EXPECT_NE(canvas, nullptr);
        return canvas != nullptr ? canvas->GetComponent<AvgFps>() : nullptr;
    }
};

TEST_F(DiagnosticsTest, FrameCounterReadsOnWhilePausedAndSkipsEmptyFrames)
{
    AvgFps* counter = Counter();
    ASSERT_NE(counter, nullptr);
    // With the scale at 0 no scaled time passes, so the counter can reach 60 only by measuring
    // real frame time.
    world->time().timeScale = 0;  // the pause menu's time scale
    Frames(2);
    Frames(3, 0);                 // frames of no duration count for nothing
    Frames(240);
    // A division by one of the zero-length frames above would show here as infinity or NaN.
    EXPECT_TRUE(std::isfinite(counter->GetFPS()));
    EXPECT_NEAR(counter->GetFPS(), 60, 0.5);
    EXPECT_TRUE(counter->HasFPS());
    EXPECT_NEAR(counter->averageFps, 60, 0.5);
    EXPECT_EQ(counter->textofps.Get()->text, "FPS : 60");

    // Slower frames read slower, still paused.
    Frames(120, 1.0f / 30.0f);
    // 120 frames of 1/30 s last four seconds, as long as the 240 faster ones before. A mean over
    // the whole run would read about 45, so the reading must have let go of the old frames.
    EXPECT_NEAR(counter->GetFPS(), 30, 0.5);
}

TEST_F(DiagnosticsTest, FrameCounterShowsOnlyWithItsSetting)
{
    AvgFps* counter = Counter();
    ASSERT_NE(counter, nullptr);
    Frames(1);
    uv::Object& label = counter->textofps.Get()->GetObject();
    EXPECT_FALSE(label.ActiveSelf()) << "off by default";
    // No frame runs between the change and the check: the label has to react to the setting
    // itself, not on a later update.
    Settings::Set(Setting::ShowFps, 1);
    EXPECT_TRUE(label.ActiveSelf());
    Settings::Set(Setting::ShowFps, 0);
    EXPECT_FALSE(label.ActiveSelf());
}

TEST_F(DiagnosticsTest, VersionLabelAppendsTheBuildsVersion)
{
    uv::app::SetVersion("1.2.3-test");
    uv::Object* o = world->CreateObject("Version");
    // Switched off first, so the version component wakes only once the label holds its prefix;
    // activation then appends to "Version " without a frame.
    o->SetActive(false);
    o->AddComponent<uv::Label>()->text = "Version ";
    o->AddComponent<GetApplicationVersion>();
    o->SetActive(true);
    EXPECT_EQ(o->GetComponent<uv::Label>()->text, "Version 1.2.3-test");
    uv::app::SetVersion("dev");
}

TEST_F(DiagnosticsTest, CommunityLinkGoesThroughTheAddressCheck)
{
    std::vector<std::string> opened;
    auto previous = uv::app::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto* link = world->CreateObject("Community")->AddComponent<urlbutton>();
    uv::log::Capture log;
    // The third address has an accepted scheme but shell characters in it, so checking the scheme
    // alone would not stop it.
    for (const char* url : {"https://undervein.example/community", "javascript:alert(1)", "https://a.example/$(rm -rf ~)"}) {
        link->url = url;
        link->OpenURL();
    }
    // The recording opener holds a reference to the local list, so it must be replaced before this
    // test returns.
    uv::app::SetUrlOpener(previous);
    EXPECT_EQ(opened, std::vector<std::string>{"https://undervein.example/community"});
    EXPECT_EQ(log.Count("Community link opened: https://undervein.example/community"), 1);
}

TEST_F(DiagnosticsTest, LoggingComponentsSayWhatHappened)
{
    uv::log::Capture log;
    uv::Object* o = world->CreateObject("Lamp");
    o->AddComponent<EnableDisableDebug>();
    o->SetActive(false);
    o->SetActive(true);
    // Adding the component to an active object counts as the first enable, switching the object
    // back on as the second.
    EXPECT_EQ(log.Count("object Enabled: Lamp"), 2);
    EXPECT_EQ(log.Count("object Disable: Lamp"), 1);

    auto* touch = world->CreateObject("Pad")->AddComponent<MultiTouchDebug>();
    uv::PointerEvent e;
    e.pointerId = 3;
    touch->OnPointerDown(e);
    EXPECT_TRUE(log.Contains("Pad pointer id 3"));
}

TEST_F(DiagnosticsTest, FrameRateLimiterSetsTheTarget)
{
    auto* lock = world->CreateObject("Lock")->AddComponent<LockFPS>();
    EXPECT_EQ(uv::app::TargetFrameRate(), 60);
    lock->TargetFps = 0;
    lock->Lock();
    // A target of 0 is handed to the application as -1, not as 0.
    EXPECT_EQ(uv::app::TargetFrameRate(), -1);
}

TEST_F(DiagnosticsTest, BeamReachesTheFirstWallOrItsFullLength)
{
    uv::Object* wall = world->CreateObject("Wall");
    wall->SetPosition({12, 0});
    wall->AddComponent<uv::BoxCollider>()->SetSize({2, 10});
    uv::Object* beam = world->CreateObject("Beam");
    auto* rend = beam->AddComponent<uv::SpriteRenderer>();
    auto* col = beam->AddComponent<uv::CapsuleCollider>();
    col->SetTrigger(true);  // the beam's own collider is never its obstacle
    col->SetSize({3, 1});
    auto* stretch = beam->AddComponent<RaycastSize>();
    stretch->rend = rend;
    stretch->col = col;
    Frames(2);
    // The wall is centred at x = 12 and 2 wide, so its near face is at 11, the beam's length from
    // the origin.
    EXPECT_NEAR(rend->size.x, 11, 1e-3);
    EXPECT_NEAR(col->Size().x, 11, 1e-3);
    // Half the length: the collider then spans 0 to 11 and starts where the beam does.
    EXPECT_NEAR(col->Offset().x, 5.5f, 1e-3);

    beam->SetRotation(180);  // away from the wall: nothing within reach
    Frames(2);
    EXPECT_NEAR(rend->size.x, RaycastSize::kReach, 1e-3);
    EXPECT_NEAR(col->Size().x, 11, 1e-3) << "the collider keeps its last length";
}

}  // namespace
