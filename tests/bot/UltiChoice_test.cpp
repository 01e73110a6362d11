// When the bot uses its ability: enemies crowding it and the ability ready, both needed.
#include <gtest/gtest.h>

#include <vector>

#include "bot/UltiChoice.h"

namespace {

TEST(UltiChoice, CrowdAndReadyBothNeeded)
{
    UltiChoice choice;
    choice.radius = 3;
    choice.crowd = 3;
    struct Case {
        const char* name;
        std::vector<uv::Vec2> enemies;
        bool ready;
        int wantNear;
        bool wantUse;
    };
    const uv::Vec2 player{10, -4};
    // The player stands at (10, -4), so (13, -4) lies exactly 3 away and counts, while 13.05 falls
    // outside. The offset of (8, -3) is (-2, 1), about 2.24 away. Crowd and radius are both 3
    // here, but one counts enemies and the other measures distance.
    const Case cases[] = {
        {"nobody about", {}, true, 0, false},
        {"two close", {{11, -4}, {10, -5}}, true, 2, false},
        {"three close", {{11, -4}, {10, -5}, {8, -3}}, true, 3, true},
        {"three close, not ready", {{11, -4}, {10, -5}, {8, -3}}, false, 3, false},
        {"five close, not ready", {{11, -4}, {10, -5}, {8, -3}, {9, -4}, {10, -2}}, false, 5, false},
        {"the third on the circle counts", {{11, -4}, {10, -5}, {13, -4}}, true, 3, true},
        {"the third just past it does not", {{11, -4}, {10, -5}, {13.05f, -4}}, true, 2, false},
        {"a crowd far off", {{20, -4}, {20, -5}, {21, -4}, {22, 0}}, true, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<SeenEnemy> seen;
        // The enemy pointer stays null because the count works from the positions alone.
        for (uv::Vec2 at : c.enemies) seen.push_back(SeenEnemy{nullptr, at});
        const int near = choice.Near(player, seen);
        EXPECT_EQ(near, c.wantNear) << c.name;
        // Use gets the count just made, so a wrong count can also fail this second check.
        EXPECT_EQ(choice.Use(near, c.ready), c.wantUse) << c.name;
    }
}

}  // namespace
