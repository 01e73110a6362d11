// The watch that flags a bot standing still: it speaks once per still stretch, and small moves
// within its radius do not restart the stretch while a real step does.
#include <gtest/gtest.h>

#include "bot/StillWatch.h"

namespace {

struct Step {
    double time;
    uv::Vec2 position;
    bool told;
};

TEST(StillWatch, SpeaksOncePerStillStretch)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"walking all along", {{0, {0, 0}, false}, {20, {2, 0}, false}, {40, {4, 0}, false}, {60, {6, 0}, false}}},
        {"still for the whole stretch, told once",
         {{0, {0, 0}, false}, {29.9, {0, 0}, false}, {30, {0, 0}, true}, {31, {0, 0}, false}, {90, {0, 0}, false}}},
        {"shuffling inside the radius still counts as still",
         {{0, {0, 0}, false}, {10, {0.6f, 0}, false}, {20, {0, 0.6f}, false}, {30, {-0.5f, 0}, true}}},
        {"a step out of the radius starts a new stretch",
         {{0, {0, 0}, false}, {25, {0, 0}, false}, {26, {1.5f, 0}, false}, {50, {1.5f, 0}, false}, {56, {1.5f, 0}, true}}},
        {"after moving away it may speak again",
         {{0, {0, 0}, false}, {30, {0, 0}, true}, {31, {5, 5}, false}, {61, {5, 5}, true}}},
    };
    for (const Case& c : cases) {
        StillWatch watch;
        for (const Step& s : c.steps) EXPECT_EQ(watch.See(s.time, s.position), s.told) << c.name << " at " << s.time;
    }
}

TEST(StillWatch, ResetForgetsTheSpot)
{
    StillWatch watch;
    EXPECT_FALSE(watch.See(0, {3, 3}));
    watch.Reset();
    EXPECT_FALSE(watch.See(30, {3, 3}));  // the stretch starts again at 30
    EXPECT_FALSE(watch.See(59, {3, 3}));
    EXPECT_TRUE(watch.See(60, {3, 3}));
}

}  // namespace
