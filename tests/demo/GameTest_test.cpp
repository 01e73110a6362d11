// The test room as a player meets it: walking with keys or the on-screen stick, walls in the way,
// the trigger area's feedback, the position label, and what the window shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "WindowShot.h"
#include "demo/DemoMover.h"
#include "demo/DemoZone.h"
#include "platform/animation/feedback.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"

namespace {

class GameTestRoom : public WorldTest {
protected:
    GameTestRoom()
    {
        LoadScene("GameTest");
        Frames(1);
        walker = world->FindByName("Walker");
    }
    uv::Object* walker = nullptr;
};

TEST_F(GameTestRoom, KeysWalkTheWalkerAndTheLabelFollows)
{
    ASSERT_NE(walker, nullptr);
    const uv::Vec2 start = walker->Position();
    uv::input::InjectKey(*world, uv::input::Key::D, true);
    Seconds(1.0f);
    uv::input::InjectKey(*world, uv::input::Key::D, false);
    Frames(2);
    EXPECT_NEAR(walker->Position().x - start.x, 4.0f, 0.3f) << "4 units a second";
    EXPECT_NEAR(walker->Position().y, start.y, 0.05f);

    uv::input::InjectKey(*world, uv::input::Key::UpArrow, true);
    Seconds(0.5f);
    uv::input::InjectKey(*world, uv::input::Key::UpArrow, false);
    Frames(2);
    EXPECT_GT(walker->Position().y, start.y + 1.5f);

    uv::Object* label = world->FindByName("Position");
    ASSERT_NE(label, nullptr);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "x %.1f  y %.1f", static_cast<double>(walker->Position().x),
                  static_cast<double>(walker->Position().y));
    EXPECT_EQ(label->GetComponent<uv::Label>()->text, expected);
}

TEST_F(GameTestRoom, WallsStopTheWalker)
{
    uv::input::InjectKey(*world, uv::input::Key::A, true);
    Seconds(3.0f);
    // The room's left wall is the first column of tiles: the body (radius 0.4) stays right of it.
    EXPECT_GT(walker->Position().x, 1.35f);
    EXPECT_LT(walker->Position().x, 1.6f);
}

TEST_F(GameTestRoom, OnScreenStickDrivesTheWalker)
{
    uv::Object* stick = world->FindByName("Stick");
    ASSERT_NE(stick, nullptr);
    auto* rect = stick->GetComponent<uv::RectTransform>();
    ASSERT_TRUE(rect->ScreenPosition().has_value());
    const uv::Vec2 centre = *rect->ScreenPosition();
    const uv::Vec2 start = walker->Position();
    uv::ui::PointerDown(*world, 0, centre);
    Frames(1);
    uv::ui::PointerMove(*world, 0, centre + uv::Vec2{200, 0});  // far right, screen pixels
    Seconds(0.5f);
    EXPECT_GT(walker->Position().x, start.x + 1.5f);
    uv::ui::PointerUp(*world, 0, centre + uv::Vec2{200, 0});
    Frames(2);
    const float stopped = walker->Position().x;
    Seconds(0.5f);
    EXPECT_NEAR(walker->Position().x, stopped, 0.01f) << "letting go stops the walker";
}

TEST_F(GameTestRoom, EnteringTheZonePlaysItsFeedbackOnce)
{
    uv::Object* zone = world->FindByName("FeedbackZone");
    ASSERT_NE(zone, nullptr);
    auto* counter = zone->GetComponent<DemoZone>();
    auto* body = walker->GetComponent<uv::Rigidbody>();
    ASSERT_NE(body, nullptr);
    walker->SetPosition(zone->Position() + uv::Vec2{0, -2.5f});
    Frames(2);
    EXPECT_EQ(counter->Visits, 0);
    uv::input::InjectKey(*world, uv::input::Key::W, true);
    for (int i = 0; i < 60 && counter->Visits == 0; ++i) Frames(1);
    EXPECT_EQ(counter->Visits, 1);
    EXPECT_TRUE(zone->GetComponent<uv::FeedbackPlayer>()->IsPlaying()) << "the effect starts on entry";
    Seconds(0.3f);
    uv::input::InjectKey(*world, uv::input::Key::W, false);
    Seconds(1.0f);
    EXPECT_EQ(counter->Visits, 1) << "staying inside does not count again";
}

// What the window shows: run the game under Xvfb and look at the picture.
TEST(GameTestWindow, ScreenshotShowsMapSpriteAndLabel)
{
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    auto shot = WindowShot::Take("gametest", "GameTest", 10);
    ASSERT_TRUE(shot->Ok()) << shot->command;
    ASSERT_EQ(shot->Width(), 960);
    ASSERT_EQ(shot->Height(), 540);
    // The label: white text in the top-left corner.
    EXPECT_GT(shot->Count(10, 10, 200, 45, [](auto c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }), 40);
    // The tile map fills the middle with many colours.
    std::set<int> colours;
    for (int y = 100; y < 440; y += 7) {
        for (int x = 150; x < 800; x += 7) {
            auto c = shot->Pixel(x, y);
            colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
        }
    }
    EXPECT_GT(colours.size(), 20u);
    // The walker (blue shirt) stands at its spawn point, bottom left of the room.
    EXPECT_GT(shot->Count(180, 360, 260, 430, [](auto c) { return c[2] > 120 && c[2] > c[0] + 40; }), 5);

    // A run of an empty script heard no input: Xvfb's pointer stands in the middle of the screen,
    // inside the window, and its entering is left out like the rest of the display's own input.
    int recordings = 0;
    for (const auto& f : std::filesystem::directory_iterator(shot->dataFolder / "Data" / "replays")) {
        ++recordings;
        std::ifstream in(f.path());
        std::string line;
        bool inRun = false;
        while (std::getline(in, line)) {
            if (line == "run") inRun = true;
            if (!inRun) continue;
            std::istringstream words(line);
            long frame = 0;
            std::string kind;
            if (words >> frame >> kind) {
                EXPECT_EQ(kind, "d") << "input the script does not hold: " << line;
            }
        }
    }
    EXPECT_EQ(recordings, 1);
}

}  // namespace
