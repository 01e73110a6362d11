// The enemy test floor in a window: with the gun in hand the player's aim locks onto the closest
// enemy (its marker shows) and the magazine drains while Attack is held.
#include <gtest/gtest.h>

#include "WindowShot.h"

namespace {

TEST(EnemyFloorWindow, TheGunLocksOntoTheClosestEnemyAndFires)
{
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string swap = "10 key-down O\n12 key-up O\n";
    const auto magazine = [](auto c) { return c[0] > 200 && c[1] > 120 && c[2] < 110; };
    const auto marker = [](auto c) { return c[0] > 240 && c[1] > 200 && c[2] >= 80 && c[2] < 110; };
    auto ready = WindowShot::Take("enemyfloor_ready", "EnemyFloor", 28, swap);
    ASSERT_TRUE(ready->Ok()) << ready->command;
    auto firing = WindowShot::Take("enemyfloor_firing", "EnemyFloor", 150, swap + "30 key-down K\n");
    ASSERT_TRUE(firing->Ok()) << firing->command;
    const int full = ready->Count(425, 476, 575, 492, magazine);
    EXPECT_GT(full, 300) << "a full magazine before the first shot";
    EXPECT_LT(firing->Count(425, 476, 575, 492, magazine), full * 2 / 3) << "shots drained the magazine";
    // The slug at the left wall is the closest enemy: its target marker shows around it.
    EXPECT_LT(ready->Count(170, 230, 250, 310, marker), 5);
    EXPECT_GT(firing->Count(170, 230, 250, 310, marker), 10);
}

}  // namespace
