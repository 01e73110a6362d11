// The lift marker of the biome selection: its ride by frames, what starts and what does not start
// a ride, and the shipped map following the pointer and the keyboard focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseTestSupport.h"
#include "base/ActiveBiomeTrigger.h"
#include "base/BiomeSelectionController.h"

namespace {

// Checks how a marker glides to the chosen biome's lift position, first on a hand-built trigger
// and then on the shipped map. The first fixture gives an ActiveBiomeTrigger a bare marker and a
// ride of half a second; its tests call BiomeEntered directly, step frames of fixed length and
// compare positions. The second fixture opens the real selection and reaches the marker only
// through pointer and focus events. In both, LastBiome decides which biomes are unlocked, so it
// has to be set before an entry is made or shown.
class LiftMarkerTest : public BaseTest {
protected:
    LiftMarkerTest()
    {
        // With LastBiome at 1, entries with index 0 and 1 accept a ride, and index 2 serves as the
        // locked case.
        Progress().LastBiome = 1;
        marker = world->CreateObject("Marker");
        trigger = world->CreateObject("Detector")->AddComponent<ActiveBiomeTrigger>();
        trigger->Lift = marker;
        trigger->LiftTimer = 0.5f;
    }
    static constexpr float kStep = 0.125f;  // a quarter of the ride, exact in binary

    uv::Object* marker = nullptr;
    ActiveBiomeTrigger* trigger = nullptr;
};

void ExpectAt(uv::Vec2 got, uv::Vec2 want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

TEST_F(LiftMarkerTest, TheMarkerRidesAStraightLineFrameByFrameAndStopsExactlyAtTheBiome)
{
    marker->SetLocalPosition({2, 0});
    // The target lies 8 units below the marker and the ride takes four steps of 0.125 s, so each
    // frame covers 2 units: -2, -4, -6, then -8.
    TestEntry target = MakeEntry(*world, 1, {2, -8}, true);
    trigger->BiomeEntered(*target.entry);
    EXPECT_EQ(trigger->lastBiome.Get(), target.entry);
    ExpectAt(marker->LocalPosition(), {2, 0}, "the ride starts where the marker is");
    const std::vector<uv::Vec2> path = {{2, -2}, {2, -4}, {2, -6}};
    for (size_t frame = 0; frame < path.size(); ++frame) {
        Frames(1, kStep);
        ExpectAt(marker->LocalPosition(), path[frame], "frame " + std::to_string(frame + 1));
        EXPECT_TRUE(trigger->Riding());
    }
    Frames(1, kStep);
    ExpectAt(marker->LocalPosition(), {2, -8}, "at the end of the ride");
    EXPECT_FALSE(trigger->Riding());
    EXPECT_FALSE(trigger->liftLerp);
}

TEST_F(LiftMarkerTest, ANewTargetStopsTheRideWhereItIsAndStartsFromThere)
{
    TestEntry first = MakeEntry(*world, 0, {0, -8}, true);
    TestEntry second = MakeEntry(*world, 1, {8, -4}, true);
    trigger->BiomeEntered(*first.entry);
    Frames(2, kStep);
    ExpectAt(marker->LocalPosition(), {0, -4}, "half way to the first biome");
    trigger->BiomeEntered(*second.entry);
    // The second ride gets its own full half second from {0, -4}, so two frames bring x to 4. If
    // the first ride were still running, y would sink towards -8.
    Frames(2, kStep);
    ExpectAt(marker->LocalPosition(), {4, -4}, "half way from there to the second, the first ride gone");
    Frames(2, kStep);
    ExpectAt(marker->LocalPosition(), {8, -4}, "at the second biome");
    Frames(4, kStep);
    ExpectAt(marker->LocalPosition(), {8, -4}, "and it stays");
}

TEST_F(LiftMarkerTest, LockedBiomesTheBiomeAlreadyChosenAndOtherObjectsLeaveTheMarker)
{
    TestEntry chosen = MakeEntry(*world, 0, {0, -8}, true);
    trigger->BiomeEntered(*chosen.entry);
    Frames(4, kStep);
    ExpectAt(marker->LocalPosition(), {0, -8}, "at the chosen biome");

    struct Case {
        const char* what;
        TestEntry entry;
    };
    // The untagged entry has the unlocked index 1, so only its tag can turn it away. Both entries
    // sit at -16, where a wrongly started ride would show.
    const std::vector<Case> cases = {
        {"a locked biome", MakeEntry(*world, 2, {0, -16}, true)},
        {"an entry without the biome-selection tag", MakeEntry(*world, 1, {0, -16}, true, "Untagged")},
    };
    for (const Case& c : cases) {
        trigger->BiomeEntered(*c.entry.entry);
        Frames(4, kStep);
        ExpectAt(marker->LocalPosition(), {0, -8}, c.what);
        EXPECT_EQ(trigger->lastBiome.Get(), chosen.entry) << c.what;
    }
    // The marker already stands at the chosen entry's old stop, so a repeated ride there would be
    // invisible. Moving the stop to -12 makes one visible.
    chosen.entry->LiftPosition = {0, -12};
    trigger->BiomeEntered(*chosen.entry);
    Frames(4, kStep);
    ExpectAt(marker->LocalPosition(), {0, -8}, "the biome already chosen");
}

class ShippedMapTest : public BaseTest {
protected:
    uv::Vec2 MarkerAt(uv::Object& canvas) const
    {
        return canvas.Find("Shaft/LiftMarker")->GetComponent<uv::RectTransform>()->anchoredPosition;
    }
    static uv::Vec2 Stop(uv::Object& canvas, int biome)
    {
        return canvas.Find("Biomes/Biome" + std::to_string(biome))->GetComponent<BiomeSelectionController>()->LiftPosition;
    }
};

TEST_F(ShippedMapTest, TheMarkerFollowsThePointerAndTheFocusToUnlockedBiomesOnly)
{
    Progress().LastBiome = 0;
    uv::Object* canvas = OpenSelection();
    ASSERT_NE(canvas, nullptr);
    const uv::Vec2 home = MarkerAt(*canvas);
    ExpectAt(home, Stop(*canvas, 0), "the marker starts at the first biome");
    // If both stops had the same height, a marker that stays could not be told from one that
    // moves.
    ASSERT_NE(Stop(*canvas, 1).y, Stop(*canvas, 0).y);

    // Before the first boss is beaten the second biome is locked.
    PointAt(*canvas, "Biomes/Biome1");
    Seconds(1);
    ExpectAt(MarkerAt(*canvas), home, "the second biome is not reached: the marker stays");

    // Reached, it opens when shown again, and the pointer takes the marker there.
    Progress().LastBiome = 1;
    uv::Object* second = canvas->Find("Biomes/Biome1");
    second->SetActive(false);
    second->SetActive(true);
    // The pointer was left over Biome1 by the earlier step, so it goes to Biome0 first to make the
    // next move a fresh entry.
    PointAt(*canvas, "Biomes/Biome0");
    PointAt(*canvas, "Biomes/Biome1");
    Seconds(1);
    ExpectAt(MarkerAt(*canvas), Stop(*canvas, 1), "the pointer over the second biome");

    PointAt(*canvas, "Biomes/Biome2");
    Seconds(1);
    ExpectAt(MarkerAt(*canvas), Stop(*canvas, 1), "the third biome is locked: the marker stays");

    auto* floor5 = canvas->Find("Biomes/Biome0/Floors/Floor5")->GetComponent<uv::Button>();
    ASSERT_TRUE(uv::ui::SetFocus(*world, floor5));
    Seconds(1);
    ExpectAt(MarkerAt(*canvas), Stop(*canvas, 0), "the focus on a floor button of the first biome");
}

}  // namespace
