// Physics: what the world keeps between steps must follow game code. A collider that stood still
// and is then moved, turned, scaled, reparented or put on another layer is found where it is now;
// a component added to or removed from a receiver hears the calls from then on; a collider
// switched off while the calls of a step go out ends its pair there and then.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "physics_fixture.h"
#include "platform/physics/physics.h"

namespace {

using physics_fixture::PhysicsTest;
using physics_fixture::Recorder;
using uv::BodyType;
using uv::Vec2;

struct StillCase {
    const char* name;
    Vec2 moverAt;  // where the mover stands
    std::function<void(uv::Object* wall, uv::Object* holder, uv::Object* elsewhere)> change;
    const char* expect;  // the call the mover hears at the step after the change
};
void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }

class PhysicsStillColliderTest : public PhysicsTest, public ::testing::WithParamInterface<StillCase> {};

// A static trigger box (1 x 1) at local (5, 0) under a holder at the origin, still for ten steps
// beside a still body; then game code changes something.
TEST_P(PhysicsStillColliderTest, ChangeMadeByGameCodeIsSeenAtTheNextStep)
{
    const StillCase& k = GetParam();
    uv::Object* holder = Make("Holder", {0, 0});
    uv::Object* elsewhere = Make("Elsewhere", {0, 3});
    uv::Object* wall = Make("Wall", {0, 0}, "Wall");
    wall->SetParent(holder, false);
    wall->SetLocalPosition({5, 0});
    Box(wall, {1, 1}, true);
    uv::Object* mover = Make("Mover", k.moverAt, "Mover", uv::Physics::NameToLayer("Walls"));
    Body(mover, BodyType::Dynamic);
    Circle(mover, 0.3f);
    Record(mover, "mover");

    Steps(10);
    int before = Count("mover", "Enter");
    log.clear();
    k.change(wall, holder, elsewhere);
    Steps(2);

    ASSERT_EQ(Count("mover", k.expect), 1) << k.name;
    EXPECT_EQ(Of("mover", k.expect).front().step, Of("mover").front().step) << "the change's call comes first";
    EXPECT_EQ(before, std::string(k.expect) == "Exit" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsStillColliderTest,
    ::testing::Values(
        StillCase{"MovedItself", {0, 3}, [](uv::Object* w, uv::Object*, uv::Object*) { w->SetPosition({0, 3}); },
                  "Enter"},
        StillCase{"ParentMoved", {0, 3}, [](uv::Object*, uv::Object* h, uv::Object*) { h->SetPosition({-5, 3}); },
                  "Enter"},
        StillCase{"ParentTurned", {0, 5}, [](uv::Object*, uv::Object* h, uv::Object*) { h->SetRotation(90); },
                  "Enter"},
        StillCase{"ParentScaled", {3, 0}, [](uv::Object*, uv::Object* h, uv::Object*) { h->SetLocalScale({0.6f, 1}); },
                  "Enter"},
        StillCase{"Reparented", {5, 3},
                  [](uv::Object* w, uv::Object*, uv::Object* e) { w->SetParent(e, false); }, "Enter"},
        StillCase{"MovedAway", {5, 0}, [](uv::Object* w, uv::Object*, uv::Object*) { w->SetPosition({0, -5}); },
                  "Exit"},
        // Walls never meet Walls: the pair ends though nothing moved.
        StillCase{"PutOnALayerThatDoesNotMeet", {5, 0},
                  [](uv::Object* w, uv::Object*, uv::Object*) { w->SetLayer(uv::Physics::NameToLayer("Walls")); },
                  "Exit"}),
    [](const auto& p) { return std::string(p.param.name); });

// A trigger on a child of a body, still on it for a while, then moved on it by game code.
TEST_F(PhysicsTest, ChildColliderMovedOnItsStillBodyIsFoundWhereItIsNow)
{
    uv::Object* body = Make("Body", {0, 0});
    Body(body, BodyType::Kinematic);
    uv::Object* arm = Make("Arm", {0, 0});
    arm->SetParent(body, false);
    arm->SetLocalPosition({5, 0});
    Circle(arm, 0.3f, true);
    Record(body, "body");
    uv::Object* target = Make("Target", {0, 3}, "Target");
    Box(target, {1, 1});

    Steps(10);
    ASSERT_TRUE(log.empty());
    arm->SetLocalPosition({0, 3});
    Steps(2);
    EXPECT_EQ(Count("body", "Enter"), 1);
    arm->SetLocalPosition({5, 0});
    Steps(2);
    EXPECT_EQ(Count("body", "Exit"), 1);
}

// A still body inside a trigger zone: one pair that goes on with a Stay every step.
class PhysicsReceiverTest : public PhysicsTest {
protected:
    PhysicsReceiverTest()
    {
        zone = Make("Zone", {0, 0}, "Zone");
        for (int i = 0; i < 3; ++i) boxes[i] = Box(zone, {4, 4}, true);
        zoneRecorder = Record(zone, "zone");
        mover = Make("Mover", {0, 0}, "Mover");
        Body(mover, BodyType::Kinematic);
        Circle(mover, 0.3f);
        Record(mover, "mover");
    }
    uv::Object* zone = nullptr;
    uv::Object* mover = nullptr;
    uv::BoxCollider* boxes[3] = {};
    Recorder* zoneRecorder = nullptr;
};

TEST_F(PhysicsReceiverTest, ComponentAddedAfterTheEnterHearsTheStaysAndOneRemovedHearsNoMore)
{
    Steps(3);
    ASSERT_EQ(Count("zone", "Enter"), 3);
    Recorder* late = Record(zone, "late");
    Steps(2);
    EXPECT_EQ(Count("late", "Enter"), 0);
    EXPECT_EQ(Count("late", "Stay"), 6) << "three pairs, two steps";

    world->Destroy(late);
    Steps(1);  // it goes at the end of this frame
    int lateCalls = static_cast<int>(Of("late").size());
    int zoneStays = Count("zone", "Stay");
    Steps(2);
    EXPECT_EQ(static_cast<int>(Of("late").size()), lateCalls);
    EXPECT_EQ(Count("zone", "Stay"), zoneStays + 6) << "the components after it still hear every call";
}

TEST_F(PhysicsReceiverTest, ComponentAddedDuringACallHearsTheRestOfThatStep)
{
    Recorder* inner = nullptr;
    zoneRecorder->then = [&](const std::string& what, uv::Collider&) {
        if (what == "Stay" && inner == nullptr) inner = Record(zone, "inner");
    };
    Steps(3);
    ASSERT_NE(inner, nullptr);
    long first = Of("zone", "Stay").front().step;
    std::vector<physics_fixture::Call> calls = Of("inner");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().step, first) << "the walk over the zone's components takes the new one at once";
    EXPECT_EQ(Count("zone", "Stay"), 6);
}

TEST_F(PhysicsReceiverTest, ColliderSwitchedOffWhileTheStepsCallsGoOutEndsItsPairThere)
{
    Steps(2);
    ASSERT_EQ(Count("zone", "Enter"), 3);
    long offAt = -1;
    zoneRecorder->then = [&](const std::string& what, uv::Collider&) {
        if (what != "Stay" || offAt >= 0) return;
        offAt = Of("zone", "Stay").back().step;
        boxes[1]->SetEnabled(false);
    };
    Steps(2);
    ASSERT_GE(offAt, 0);
    for (const char* who : {"zone", "mover"}) {
        SCOPED_TRACE(who);
        std::vector<physics_fixture::Call> exits = Of(who, "Exit");
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(exits.front().step, offAt);
    }
    // The next step: the two boxes left, and the box switched on again enters anew.
    int stays = Count("zone", "Stay");
    Steps(1);
    EXPECT_EQ(Count("zone", "Stay"), stays + 2);
    boxes[1]->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Count("zone", "Enter"), 4);
}

TEST_F(PhysicsReceiverTest, ReceiverDestroyedAndItsCollidersGoneWhileCallsGoOut)
{
    Steps(2);
    uv::ObjectId zoneId = zone->Id();
    zoneRecorder->then = [&](const std::string& what, uv::Collider&) {
        if (what != "Stay") return;
        zoneRecorder->then = nullptr;
        for (uv::BoxCollider* b : boxes) b->SetEnabled(false);
        world->Destroy(zone);
    };
    Steps(3);
    EXPECT_EQ(Count("mover", "Exit"), 3);
    EXPECT_EQ(Count("zone", "Exit"), 3);
    EXPECT_EQ(world->Resolve(zoneId), nullptr);
}

// A Stay call that stops its own receiver: the components after it on that object hear nothing
// more from the moment of the call, whatever stopped them.
struct StopCase {
    const char* name;
    void (*stop)(uv::World& world, uv::Object& zone, Recorder& second);
};

class PhysicsStayStopTest : public PhysicsReceiverTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PhysicsStayStopTest, ComponentsAfterTheCallHearNoMore)
{
    Recorder* second = Record(zone, "second");
    Steps(2);
    ASSERT_EQ(Count("second", "Stay"), 3);
    long stopAt = -1;
    zoneRecorder->then = [&](const std::string& what, uv::Collider&) {
        if (what != "Stay" || stopAt >= 0) return;
        stopAt = Of("zone", "Stay").back().step;
        GetParam().stop(*world, *zone, *second);
    };
    Steps(1);
    ASSERT_GE(stopAt, 0);
    for (const physics_fixture::Call& c : Of("second", "Stay")) EXPECT_LT(c.step, stopAt);
    EXPECT_EQ(Count("second", "Stay"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, PhysicsStayStopTest,
    ::testing::Values(
        StopCase{"ObjectDestroyed", [](uv::World& w, uv::Object& zone, Recorder&) { w.Destroy(&zone); }},
        StopCase{"ParentDestroyed",
                 [](uv::World& w, uv::Object& zone, Recorder&) {
                     uv::Object* parent = w.CreateObject("Parent");
                     zone.SetParent(parent, true);
                     w.Destroy(parent);
                 }},
        StopCase{"NextComponentDisabled", [](uv::World&, uv::Object&, Recorder& second) { second.SetEnabled(false); }}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

}  // namespace
