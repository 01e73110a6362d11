// The test floor as a player meets it: the player starts walking with the on-screen joystick and
// its HUD, spikes hurt, a hole swallows; and in a window, the mouse standing in for a finger on the
// joystick, Escape pausing and the menu's Resume button.
#include <gtest/gtest.h>

#include "WindowShot.h"
#include "flow/UIManager.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerManager.h"
#include "support/world_fixture.h"

namespace {

class TestFloorScene : public WorldTest {
protected:
    TestFloorScene()
    {
        LoadScene("TestFloor");
        Frames(2);
        pm = PlayerManager::current();
    }
    PlayerManager* pm = nullptr;
};

TEST_F(TestFloorScene, ThePlayerStartsWalkingWithTheJoystickAndItsHud)
{
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->PC->ActState(), pm->PC->_playerMovementState.get());
    EXPECT_EQ(UIManager::current()->CanvasName, "OnScreenJoystick");
    EXPECT_TRUE(pm->Hud()->HUDCanvas->ActiveInHierarchy());
    EXPECT_EQ(pm->ActPlayerHealth(), 10) << "from the session record";
    EXPECT_EQ(pm->Hud()->HealthParent->GetObject().Children().size(), 5u);
}

TEST_F(TestFloorScene, WalkingIntoTheSpikesCostsOneHitAndIntoAHoleEndsInTheDeathScreen)
{
    ASSERT_NE(pm, nullptr);
    uv::Object* player = &pm->GetObject();
    uv::Object* spikes = world->FindByName("Spikes");
    ASSERT_NE(spikes, nullptr);
    player->SetPosition(spikes->Position() + uv::Vec2{0, -1.5f});
    Frames(3);
    uv::input::InjectKey(*world, uv::input::Key::W, true);
    for (int i = 0; i < 90 && pm->ActPlayerHealth() == 10; ++i) Frames(1);
    uv::input::InjectKey(*world, uv::input::Key::W, false);
    EXPECT_EQ(pm->ActPlayerHealth(), 9);
    Seconds(1.2f);
    EXPECT_EQ(pm->PC->ActState(), pm->PC->_playerMovementState.get());

    // The hole two tiles wide at the right of the room, below the spikes.
    player->SetPosition({17, 5.8f});
    Frames(3);
    uv::input::InjectKey(*world, uv::input::Key::S, true);
    for (int i = 0; i < 90 && !pm->IsDeath; ++i) Frames(1);
    uv::input::InjectKey(*world, uv::input::Key::S, false);
    EXPECT_TRUE(pm->IsDeath);
    Seconds(3.5f);
    EXPECT_EQ(pm->PC->ActState(), pm->PC->_playerDeath.get());
    EXPECT_TRUE(pm->DeathCanvas->ActiveSelf());
}

bool Blue(std::array<int, 3> c) { return c[2] > 140 && c[2] > c[0] + 70; }
bool Red(std::array<int, 3> c) { return c[0] > 180 && c[1] < 90 && c[2] < 110; }

TEST(TestFloorWindow, TheMouseOnTheJoystickWalksThePlayerAndTheHudShowsHeartsAndStamina)
{
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // Press on the joystick's area and drag upwards, as a finger would.
    auto shot = WindowShot::Take("testfloor_walk", "TestFloor", 60, "5 mouse-down 160 380\n7 mouse-move 160 280\n");
    ASSERT_TRUE(shot->Ok()) << shot->command;
    ASSERT_EQ(shot->Width(), 960);
    // The player (blue tunic) spawned at y 382 and walked about 3.6 units (115 pixels) up.
    EXPECT_GT(shot->Count(330, 240, 380, 300, Blue), 10);
    EXPECT_LT(shot->Count(330, 350, 380, 410, Blue), 3);
    // Five red hearts top left, the green stamina bar under them.
    EXPECT_GT(shot->Count(20, 16, 270, 66, Red), 800);
    EXPECT_GT(shot->Count(26, 76, 240, 90, [](auto c) { return c[1] > 150 && c[1] > c[0] + 60; }), 1000);
}

TEST(TestFloorWindow, EscapePausesAndResumeReturnsToTheFloor)
{
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pause = "10 key-down Escape\n12 key-up Escape\n";
    auto paused = WindowShot::Take("testfloor_pause", "TestFloor", 30, pause);
    ASSERT_TRUE(paused->Ok()) << paused->command;
    // The menu's dark panel covers the screen (here its right margin, beside the settings); the HUD
    // is hidden.
    EXPECT_GT(paused->Count(826, 90, 886, 400, [](auto c) { return c[0] < 40 && c[1] < 40 && c[2] < 55; }), 15000);
    EXPECT_LT(paused->Count(20, 16, 270, 66, Red), 20);

    auto resumed = WindowShot::Take("testfloor_resume", "TestFloor", 60, pause + "30 mouse-down 480 455\n32 mouse-up 480 455\n");
    ASSERT_TRUE(resumed->Ok()) << resumed->command;
    EXPECT_GT(resumed->Count(20, 16, 270, 66, Red), 800) << "the HUD is back";
    EXPECT_GT(resumed->Count(330, 350, 380, 410, Blue), 10) << "the player stands at its spawn";
}

TEST(TestFloorWindow, MiningFlashesAndBreaksTheRockAndTheGunFiresWithItsMagazineShown)
{
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // Face the rock to the right of the spawn point and hold Mine.
    const std::string mine = "5 key-down D\n7 key-up D\n10 key-down J\n";
    const auto white = [](auto c) { return c[0] > 235 && c[1] > 235 && c[2] > 235; };
    const auto ore = [](auto c) { return c[0] > 170 && c[1] > 70 && c[1] < 160 && c[2] < 90; };
    auto hit = WindowShot::Take("testfloor_mine_hit", "TestFloor", 30, mine);
    ASSERT_TRUE(hit->Ok()) << hit->command;
    EXPECT_GT(hit->Count(384, 366, 418, 400, white), 300) << "the rock flashes white when hit";
    auto broken = WindowShot::Take("testfloor_mine_broken", "TestFloor", 140, mine);
    ASSERT_TRUE(broken->Ok()) << broken->command;
    EXPECT_GT(broken->Count(380, 360, 460, 400, ore), 30) << "the ore lies on the floor";

    // Swap to the gun, hold Attack: bullets fly right and the magazine bar shows.
    auto shot = WindowShot::Take("testfloor_shoot", "TestFloor", 45,
                                 "5 key-down D\n7 key-up D\n10 key-down O\n12 key-up O\n20 key-down K\n");
    ASSERT_TRUE(shot->Ok()) << shot->command;
    EXPECT_GT(shot->Count(420, 370, 620, 395, [](auto c) { return c[0] > 200 && c[1] > 160 && c[2] < 110; }), 10)
        << "bullets";
    EXPECT_GT(shot->Count(425, 476, 575, 492, [](auto c) { return c[0] > 200 && c[1] > 120 && c[2] < 110; }), 300)
        << "the magazine bar";
}

}  // namespace
