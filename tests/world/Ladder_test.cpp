// The ladder's signal ranges and discovery, and the compass that shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "world/BiomeTestSupport.h"
#include "world/CompassManager.h"
#include "world/LadderClosness.h"
#include "world/LadderController.h"

namespace {

// Checks how a ladder's nearness and discovery reach the player through the compass. Signals from
// a LadderController choose the widget's animation set and switch the player's alert, and after
// the discovery the compass shows a heading instead. The fixture spawns a compass first, so that a
// ladder or a direct call has one to drive. Tests either send signals and angles by hand or move
// the player and run frames, letting physics and the per-frame update do it. The results are read
// from the animation set, the state name and the alert object.
class LadderTest : public BiomeTest {
protected:
    LadderTest()
    {
        // The compass as the joystick canvas carries it.
        compassObject = Spawn("UICanvas/parts/Compass");
        compass = compassObject->GetComponent<CompassManager>();
        widget = compass->CompasSignal.Get();
    }

    uv::Object* SpawnLadder(uv::Vec2 at)
    {
        uv::SpawnOptions options;
        options.position = at;
        return Spawn("templates/world/Ladder", options);
    }
    /// The path of the widget's animation set ("" without one).
    std::string WidgetSet() const
    {
        // A widget without a set gives an empty path, so a comparison fails with a readable value
        // instead of a null access.
        const uv::AnimationSet* set = widget->GetAnimationSet();
        return set != nullptr ? set->assetPath : "";
    }
    bool Alert() const { return pc->LadderAlert.Get()->ActiveSelf(); }

    uv::Object* compassObject = nullptr;
    CompassManager* compass = nullptr;
    uv::Animator* widget = nullptr;
};

TEST_F(LadderTest, SignalLevelsSwitchTheCompassUntilTheLadderIsFound)
{
    uv::Object* o = SpawnLadder({0, 0});
    auto* ladder = o->GetComponent<LadderController>();
    struct Case {
        int level;
        const char* set;
        bool alert;
    };
    // The order matters, since the alert depends on what came before. Signal -1 turns it off and
    // keeps the close set; the 1 after it changes the set but leaves the alert off, and 0 turns it
    // on again.
    const std::vector<Case> cases = {
        {0, "anim/world/props/CompassFar", true},
        {1, "anim/world/props/CompassMid", true},
        {2, "anim/world/props/CompassClose", true},
        {-1, "anim/world/props/CompassClose", false},
        {1, "anim/world/props/CompassMid", false},
        {0, "anim/world/props/CompassFar", true},
    };
    for (const Case& c : cases) {
        ladder->SetSignal(c.level);
        EXPECT_EQ(WidgetSet(), c.set) << "signal " << c.level;
        EXPECT_EQ(Alert(), c.alert) << "signal " << c.level;
    }
    {
        // The capture covers just these two calls, so the count of 2 means one message for each
        // wrong level.
        uv::log::Capture log;
        ladder->SetSignal(3);
        // The lowest accepted level is -1, as the cases above show, so -2 is the first wrong value
        // below it.
        ladder->SetSignal(-2);
        EXPECT_EQ(log.Count("Wrong distant value: Signal number bigger than 2 or lower than 0"), 2);
        EXPECT_EQ(WidgetSet(), "anim/world/props/CompassFar") << "a wrong level changes nothing";
    }
    ladder->LadderFound();
    EXPECT_TRUE(ladder->ladderFound);
    EXPECT_TRUE(ladder->ChangeFloor->ActiveSelf());
    EXPECT_EQ(WidgetSet(), "anim/world/props/CompassDirection");
    // The list mixes valid levels, the -1 that would switch the alert off and a 7 that is out of
    // range.
    for (int level : {0, 1, 2, -1, 7}) ladder->SetSignal(level);
    EXPECT_EQ(WidgetSet(), "anim/world/props/CompassDirection") << "once found, signals change nothing";
    // The alert was on from the last valid signal, 0, and the ignored -1 has not turned it off.
    EXPECT_TRUE(Alert());
}

TEST_F(LadderTest, WalkingUpToAHiddenLadderRaisesTheSignalRingByRing)
{
    uv::Object* o = SpawnLadder({0, 0});
    auto* ladder = o->GetComponent<LadderController>();
    for (size_t i = 0; i < ladder->RangeLevels.size(); ++i)
        EXPECT_EQ(ladder->RangeLevels[i]->ActiveSelf(), i == 0) << "only the player's detection level listens";

    struct Step {
        float x;
        const char* set;
        bool alert;
    };
    // Level 0 rings: far 8, middle 5, close 2.5 units.
    const std::vector<Step> steps = {
        {6.5f, "anim/world/props/CompassFar", true},   {3.5f, "anim/world/props/CompassMid", true},
        {1.0f, "anim/world/props/CompassClose", true}, {3.5f, "anim/world/props/CompassMid", true},
        {6.5f, "anim/world/props/CompassFar", true},   {12.0f, "anim/world/props/CompassFar", false},
    };
    // At 6.5 the player is inside the far ring alone, at 3.5 also inside the middle one and at 1
    // inside all three. Walking back steps down through the same sets. At 12 the player is past
    // the far ring of 8, so the alert goes off while the far set stays.
    for (const Step& s : steps) {
        player->SetPosition({s.x, 0});
        // A few frames let physics report the rings entered and left after the jump to a new
        // position.
        Frames(3);
        EXPECT_EQ(WidgetSet(), s.set) << "at " << s.x;
        EXPECT_EQ(Alert(), s.alert) << "at " << s.x;
    }
}

TEST_F(LadderTest, AHigherDetectionLevelListensWithItsOwnWiderRings)
{
    // The level must be set before the ladder is spawned, because the ladder chooses its listening
    // areas as it starts.
    pm->LadderRangeDetection = 2;
    uv::Object* o = SpawnLadder({0, 0});
    auto* ladder = o->GetComponent<LadderController>();
    EXPECT_FALSE(ladder->RangeLevels[0]->ActiveSelf());
    EXPECT_TRUE(ladder->RangeLevels[2]->ActiveSelf());
    // At level 0 a distance of 12 lies outside the far ring of 8 and gives no alert, so a signal
    // here comes from the wider areas.
    player->SetPosition({12, 0});
    Frames(3);
    EXPECT_EQ(WidgetSet(), "anim/world/props/CompassFar") << "heard from 12 units at level 2";

    pm->LadderRangeDetection = 9;
    // The capture has to open before the spawn, since the message is logged while the ladder
    // starts.
    uv::log::Capture log;
    uv::Object* other = SpawnLadder({40, 40});
    for (const uv::ObjectRef& range : other->GetComponent<LadderController>()->RangeLevels)
        EXPECT_FALSE(range->ActiveSelf()) << "a level without areas shows none";
    EXPECT_TRUE(log.Contains("no range areas for detection level 9"));
}

TEST_F(LadderTest, TheCompassHeadingPicksItsSector)
{
    // This switches the widget to the direction set, which holds the states named below.
    compass->LadderFound();
    struct Case {
        float angle;
        float stored;
        const char* state;
    };
    // Eight sectors of 45 degrees are centred on the main directions. Negative angles gain a full
    // turn first, so -10 is stored as 350 and -135 as 225. A sector owns its lower edge: 22.5 is
    // already up-right and 337.5 is already right.
    const std::vector<Case> cases = {
        {-10, 350, "CompassFoundRight"},   {45, 45, "CompassFoundUpRight"},  {0, 0, "CompassFoundRight"},
        {22.5f, 22.5f, "CompassFoundUpRight"}, {90, 90, "CompassFoundUp"}, {135, 135, "CompassFoundUpLeft"},
        {180, 180, "CompassFoundLeft"},    {-135, 225, "CompassFoundDownLeft"}, {270, 270, "CompassFoundDown"},
        {300, 300, "CompassFoundDownRight"}, {337.5f, 337.5f, "CompassFoundRight"},
    };
    for (const Case& c : cases) {
        compass->CompassDirection(c.angle);
        EXPECT_FLOAT_EQ(compass->Angle, c.stored) << c.angle;
        EXPECT_EQ(widget->CurrentStateName(), c.state) << c.angle;
    }
}

TEST_F(LadderTest, AFoundLaddersExitTurnsTheCompassTowardsItEveryFrame)
{
    uv::Object* o = SpawnLadder({0, 0});
    o->GetComponent<LadderController>()->LadderFound();
    struct Case {
        uv::Vec2 player;
        const char* state;
    };
    // The heading runs from the player to the ladder at the origin. From (-20, 0) that is 0
    // degrees, right; from (0, -20) it is 90, up; from (20, 20) it is 225, down-left.
    const std::vector<Case> cases = {
        {{-20, 0}, "CompassFoundRight"}, {{0, -20}, "CompassFoundUp"}, {{20, 20}, "CompassFoundDownLeft"}};
    for (const Case& c : cases) {
        player->SetPosition(c.player);
        Frames(1);
        EXPECT_EQ(widget->CurrentStateName(), c.state);
    }
}

TEST_F(LadderTest, AJoystickCanvasMadeAgainShowsWhatTheCompassShowed)
{
    compass->LadderFound();
    compass->CompassDirection(90);
    world->Destroy(compassObject);
    Frames(1);
    // The old compass must have given up its place before the new one is spawned. The fixture's
    // compass and widget pointers are dead from here on, so the checks go through the new object.
    ASSERT_EQ(CompassManager::current(), nullptr);
    CompassManager* again = Spawn("UICanvas/parts/Compass")->GetComponent<CompassManager>();
    EXPECT_EQ(CompassManager::current(), again);
    EXPECT_EQ(again->CompasSignal->GetAnimationSet()->assetPath, "anim/world/props/CompassDirection");
    // The heading of 90 given to the destroyed compass survives it, so that state is kept outside
    // the canvas.
    EXPECT_EQ(again->CompasSignal->CurrentStateName(), "CompassFoundUp");
}

TEST_F(LadderTest, RemovingTheLadderTakesItsExitAndTurnsTheCompassOff)
{
    uv::Object* o = SpawnLadder({0, 0});
    auto* ladder = o->GetComponent<LadderController>();
    // Signal 0 turns the alert on first; otherwise its being off after the removal would prove
    // nothing.
    ladder->SetSignal(0);
    ladder->LadderFound();
    uv::Object* exit = ladder->ChangeFloor.Get();
    ASSERT_TRUE(Alert());
    uv::log::Capture log;
    ladder->RemoveLadder();
    EXPECT_TRUE(log.Contains("destroy ladder"));
    // The ladder can still be read here, because destruction waits for the end of the frame.
    EXPECT_FALSE(ladder->ladderFound);
    EXPECT_FALSE(Alert()) << "the compass is off";
    // The references are taken while both objects exist, so that they can be seen to empty after
    // the frame.
    uv::ObjectRef exitRef = exit;
    uv::ObjectRef ladderRef = o;
    Frames(1);
    EXPECT_FALSE(exitRef);
    EXPECT_FALSE(ladderRef);
}

TEST_F(LadderTest, TheLadderZoneShowsTheAlertWhileThePlayerIsInside)
{
    uv::Object* zone = world->CreateObjectInactive("LadderZone");
    zone->SetPosition({30, 0});
    zone->SetLayer(14);
    zone->AddComponent<uv::CircleCollider>()->SetTrigger(true);
    zone->AddComponent<LadderClosness>();
    // The zone wakes once its collider and its component are in place.
    zone->SetActive(true);
    uv::log::Capture log;
    // No ladder is spawned in this test, so the alert can come from the zone alone.
    player->SetPosition({30, 0});
    Frames(3);
    EXPECT_TRUE(Alert());
    EXPECT_TRUE(log.Contains("HitBox enter ladder zone"));
    player->SetPosition({60, 0});
    Frames(3);
    EXPECT_FALSE(Alert());
    EXPECT_TRUE(log.Contains("HitBox exit ladder zone"));
}

}  // namespace
