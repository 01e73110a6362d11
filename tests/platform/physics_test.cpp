// Physics: trigger and collision calls for both parties, colliders leaving the simulation, layers
// and the collision matrix file, ray casts and overlap queries with masks, colliders on children,
// body movement, and the components' content forms.
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/packaged.h"
#include "platform/content/registry.h"
#include "physics_fixture.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace {

using physics_fixture::Call;
using physics_fixture::PhysicsTest;
using physics_fixture::Recorder;
using uv::BodyType;
using uv::Vec2;

// ---- Trigger calls -----------------------------------------------------------------------------

struct CrossingCase {
    const char* name;
    BodyType mover;
    // Exactly one of the pair is a trigger: the sensor's box is made a trigger when this is false
    // and a solid box when it is true. The expected calls are the same either way, so a case may
    // move the flag from one party to the other without touching the test body.
    bool moverIsTrigger;
    bool sensorHasBody;  // a kinematic body of its own, else a static collider
};

class PhysicsCrossingTest : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

// A circle of radius 0.5 crosses a 2 x 2 box at 5 units per second: they overlap for 3 units, 0.6 s,
// which is 30 fixed steps.
TEST_P(PhysicsCrossingTest, BothPartiesGetOneEnterAStayEveryStepAndOneExit)
{
    // The mover covers 0.1 units a step. Contact runs from x = -1.5 to x = 1.5 (half the box, 1,
    // plus the radius, 0.5), so it starts after about 35 steps and ends after about 65. The 100
    // steps leave a margin on both sides and bring the mover from -5 to 5, which the position
    // check at the end relies on.
    const CrossingCase& k = GetParam();
    uv::Object* sensor = Make("Sensor", {0, 0}, "Trail/Enemy");
    if (k.sensorHasBody) Body(sensor, BodyType::Kinematic);
    Box(sensor, {2, 2}, !k.moverIsTrigger);
    Record(sensor, "sensor");
    uv::Object* mover = Make("Mover", {-5, 0}, "Player/HitBox");
    Body(mover, k.mover, {5, 0});
    Circle(mover, 0.5f, k.moverIsTrigger);
    Record(mover, "mover");

    Steps(100);

    for (const char* who : {"sensor", "mover"}) {
        SCOPED_TRACE(who);
        std::vector<Call> calls = Of(who);
        // This must be an ASSERT, because front() and back() below are undefined on an empty list,
        // and one call alone could not be both the Enter and the Exit.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls.front().what, "Enter");
        EXPECT_EQ(calls.back().what, "Exit");
        EXPECT_EQ(Count(who, "Enter"), 1);
        EXPECT_EQ(Count(who, "Exit"), 1);
        // Hit and Part are the calls for solid contact. Counts cannot be negative, so a sum of 0
        // proves both are 0.
        EXPECT_EQ(Count(who, "Hit") + Count(who, "Part"), 0);
        // One stay on every step between the enter and the exit, in order.
        long enter = calls.front().step;
        // The loop skips the first and last entries, which are the Enter and the Exit. With the
        // Enter on step 35, entry 1 must be a Stay on step 36, entry 2 on step 37 and so on, so a
        // missed or doubled step shows up as a shifted number.
        for (size_t i = 1; i + 1 < calls.size(); ++i) {
            EXPECT_EQ(calls[i].what, "Stay");
            EXPECT_EQ(calls[i].step, enter + static_cast<long>(i));
        }
        EXPECT_EQ(calls.back().step, enter + static_cast<long>(calls.size()) - 1);
        // The range allows for rounding at the two edges of the 30-step overlap, where a step more
        // or less may count as touching. The exact sequence is already checked by the step numbers
        // above.
        EXPECT_GE(Count(who, "Stay"), 28);
        EXPECT_LE(Count(who, "Stay"), 31);
    }
    // A recorded tag is that of the other party, so the sensor's calls carry the mover's tag and
    // the other way round.
    for (const Call& c : Of("sensor")) EXPECT_EQ(c.tag, "Player/HitBox");
    for (const Call& c : Of("mover")) EXPECT_EQ(c.tag, "Trail/Enemy");
    EXPECT_NEAR(mover->Position().x, 5.0f, 0.01f) << "a trigger does not block";
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsBodies, PhysicsCrossingTest,
    ::testing::Values(CrossingCase{"DynamicThroughStaticTrigger", BodyType::Dynamic, false, false},
                      CrossingCase{"DynamicTriggerThroughStaticBox", BodyType::Dynamic, true, false},
                      CrossingCase{"KinematicThroughStaticTrigger", BodyType::Kinematic, false, false},
                      CrossingCase{"KinematicTriggerThroughStaticBox", BodyType::Kinematic, true, false},
                      CrossingCase{"KinematicThroughKinematicTrigger", BodyType::Kinematic, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, TwoStaticCollidersNeverMeet)
{
    // The boxes overlap from x = -0.5 to x = 1 and one is a trigger, so the missing body on both
    // sides is what keeps the log empty.
    uv::Object* a = Make("A", {0, 0});
    Box(a, {2, 2}, true);
    Record(a, "a");
    uv::Object* b = Make("B", {0.5f, 0});
    Box(b, {2, 2});
    Steps(5);
    EXPECT_TRUE(log.empty());
}

// Each way of leaving the simulation ends the overlap with an Exit to the party that stays, before
// the next step; undoing it brings a new Enter on the next step.
struct LeaveCase {
    const char* name;
    // Both callbacks take both objects, so the test body can run any case without knowing which
    // side leaves. A case ignores the argument it does not need.
    std::function<void(uv::Object* sensor, uv::Object* mover)> leave;
    std::function<void(uv::Object* sensor, uv::Object* mover)> back;
    const char* stays;  // the recorder that still gets calls
};

class PhysicsLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsLeaveTest, ExitComesAtOnceAndEnterAfterComingBack)
{
    const LeaveCase& k = GetParam();
    uv::Object* sensor = Make("Sensor", {0, 0}, "Area");
    Box(sensor, {2, 2}, true);
    Record(sensor, "sensor");
    uv::Object* mover = Make("Mover", {0, 0}, "Player/HitBox");
    Body(mover, BodyType::Dynamic);
    Circle(mover, 0.5f);
    Record(mover, "mover");
    Steps(3);
    // The overlap has to be running before anything leaves, otherwise the Exit checks below would
    // say nothing about the way of leaving.
    ASSERT_EQ(Count(k.stays, "Enter"), 1);

    k.leave(sensor, mover);
    // No Steps call stands between leave() and this check. The Exit has to be sent from inside the
    // change itself, not found by the next step's comparison of overlaps.
    EXPECT_EQ(Count(k.stays, "Exit"), 1) << "before any further step";
    // The count is taken after the leave, so the comparison below covers just the three steps that
    // follow it.
    int stays = Count(k.stays, "Stay");
    Steps(3);
    EXPECT_EQ(Count(k.stays, "Stay"), stays);
    // Still 1 after three steps: the step that follows must not report the same ending a second
    // time.
    EXPECT_EQ(Count(k.stays, "Exit"), 1);

    k.back(sensor, mover);
    Steps(1);
    // Counts run over the whole test, so 2 means the first Enter plus one new one after the
    // return.
    EXPECT_EQ(Count(k.stays, "Enter"), 2);
}

// The recorder named last in a case is the party that was not switched off, since an inactive one
// gets no calls. The colliders are reached through the base type uv::Collider, so these cases do
// not depend on the sensor being a box.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWays, PhysicsLeaveTest,
    ::testing::Values(
        LeaveCase{"SensorObjectDeactivated", [](uv::Object* s, uv::Object*) { s->SetActive(false); },
                  [](uv::Object* s, uv::Object*) { s->SetActive(true); }, "mover"},
        LeaveCase{"SensorColliderDisabled",
                  [](uv::Object* s, uv::Object*) { s->GetComponent<uv::Collider>()->SetEnabled(false); },
                  [](uv::Object* s, uv::Object*) { s->GetComponent<uv::Collider>()->SetEnabled(true); },
                  "mover"},
        LeaveCase{"MoverObjectDeactivated", [](uv::Object*, uv::Object* m) { m->SetActive(false); },
                  [](uv::Object*, uv::Object* m) { m->SetActive(true); }, "sensor"},
        LeaveCase{"MoverNotSimulated",
                  [](uv::Object*, uv::Object* m) { m->GetComponent<uv::Rigidbody>()->SetSimulated(false); },
                  [](uv::Object*, uv::Object* m) { m->GetComponent<uv::Rigidbody>()->SetSimulated(true); },
                  "sensor"},
        LeaveCase{"MoverBodyDisabledLeavesAStaticCollider",
                  [](uv::Object*, uv::Object* m) {
                      // Without its body the circle is a static collider, which static triggers never meet.
                      m->GetComponent<uv::Rigidbody>()->SetEnabled(false);
                  },
                  [](uv::Object*, uv::Object* m) { m->GetComponent<uv::Rigidbody>()->SetEnabled(true); },
                  "sensor"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, DestroyedPartyGetsNoMoreStaysAndExitsWhenItGoes)
{
    uv::Object* sensor = Make("Sensor", {0, 0}, "Area");
    Box(sensor, {2, 2}, true);
    Record(sensor, "sensor");
    uv::Object* mover = Make("Mover", {0, 0}, "Player/HitBox");
    Body(mover, BodyType::Dynamic);
    Circle(mover, 0.5f);
    Steps(3);
    int stays = Count("sensor", "Stay");
    // Destroy only marks the object here. The Exit belongs to its real removal at the end of the
    // frame, so the count is still 0 on the next line and becomes 1 during the following step.
    world->Destroy(mover);
    EXPECT_EQ(Count("sensor", "Exit"), 0) << "the object is still there until the frame ends";
    Steps(1);
    // The doomed mover still overlaps the sensor when that step runs, yet it must not produce
    // another Stay.
    EXPECT_EQ(Count("sensor", "Stay"), stays);
    EXPECT_EQ(Count("sensor", "Exit"), 1);
    Steps(2);
    EXPECT_EQ(Count("sensor", "Exit"), 1);
}

TEST_F(PhysicsTest, PartyDeactivatedInsideAnEnterCallGetsNothingMore)
{
    uv::Object* sensor = Make("Sensor", {0, 0}, "Pickup");
    Box(sensor, {2, 2}, true);
    Recorder* pickup = Record(sensor, "sensor");
    // Two movers enter in the same step; the pickup hides itself on the first Enter it sees.
    std::vector<uv::Object*> movers;
    // The movers start at y = -0.25 and y = 0.25 with radius 0.2, which leaves a gap of 0.1
    // between them, so they never touch each other. Both have 0.4 units to go to the box edge at x
    // = -1, about 4 steps at 0.1 a step, and so arrive together.
    for (int i = 0; i < 2; ++i) {
        uv::Object* m = Make("Mover" + std::to_string(i), {-1.6f, i * 0.5f - 0.25f}, "Player/HitBox");
        Body(m, BodyType::Dynamic, {5, 0});
        Circle(m, 0.2f);
        // Both movers record under one name, so the counts for "mover" below are sums over the
        // two.
        Record(m, "mover");
        movers.push_back(m);
    }
    // This runs while the calls of a step are still being handed out. The second mover's overlap
    // may already be waiting for its calls, and the pickup must not be given any of them once it
    // is inactive.
    pickup->then = [sensor](const std::string& what, uv::Collider&) {
        if (what == "Enter") sensor->SetActive(false);
    };
    Steps(10);
    EXPECT_EQ(Count("sensor", "Enter"), 1);
    EXPECT_EQ(Count("sensor", "Stay") + Count("sensor", "Exit"), 0) << "an inactive party gets no calls";
    // Each mover had its overlap ended by the deactivation: an Exit for every Enter it got.
    EXPECT_EQ(Count("mover", "Exit"), Count("mover", "Enter"));
    // The overlap ended in the step it began, so no later step may find it and send a Stay.
    EXPECT_EQ(Count("mover", "Stay"), 0);
    EXPECT_FALSE(sensor->ActiveSelf());
}

TEST_F(PhysicsTest, ObjectDestroyedInsideAnEnterCallGetsNoStay)
{
    uv::Object* sensor = Make("Sensor", {0, 0}, "Area");
    Box(sensor, {2, 2}, true);
    Recorder* area = Record(sensor, "sensor");
    uv::Object* bullet = Make("Bullet", {-1.6f, 0}, "Enemy/Bullet");
    Body(bullet, BodyType::Dynamic, {5, 0});
    Circle(bullet, 0.2f);
    area->then = [this](const std::string& what, uv::Collider& other) {
        // The other party is destroyed in the middle of the call. It stays valid until the frame
        // ends, so the rest of this step's calls can still refer to it.
        if (what == "Enter") world->Destroy(&other.GetObject());
    };
    Steps(10);
    ASSERT_EQ(Count("sensor", "Enter"), 1);
    EXPECT_EQ(Count("sensor", "Stay"), 0);
    // An ASSERT again, because the next line reads element 0 of both lists.
    ASSERT_EQ(Count("sensor", "Exit"), 1);
    EXPECT_EQ(Of("sensor", "Exit")[0].step, Of("sensor", "Enter")[0].step)
        << "it went at the end of that frame";
}

// Changes that rebuild a collider or its body keep a running overlap: Stay goes on, no Exit.
TEST_F(PhysicsTest, ChangesToABodyInsideATriggerKeepTheOverlap)
{
    struct Change {
        const char* name;
        std::function<void(uv::Rigidbody&, uv::CircleCollider&)> apply;
        // A case that sets the type to Dynamic has to start from another type, or the call would
        // change nothing. The other cases use this default.
        BodyType start = BodyType::Dynamic;
    };
    const Change changes[] = {
        {"type", [](uv::Rigidbody& rb, uv::CircleCollider&) { rb.SetType(BodyType::Dynamic); },
         BodyType::Kinematic},
        {"radius", [](uv::Rigidbody&, uv::CircleCollider& c) { c.SetRadius(0.7f); }},
        {"offset",
         [](uv::Rigidbody&, uv::CircleCollider& c) {
             c.SetOffset({0.3f, 0});
         }},
        {"scale",
         [](uv::Rigidbody& rb, uv::CircleCollider&) {
             rb.GetObject().SetLocalScale({1.3f, 1.3f});
         }},
        {"mass", [](uv::Rigidbody& rb, uv::CircleCollider&) { rb.SetMass(4); }},
        {"trigger", [](uv::Rigidbody&, uv::CircleCollider& c) { c.SetTrigger(true); }},
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        const Change& k = changes[i];
        SCOPED_TRACE(k.name);
        // Earlier pairs stay in the world while later ones run. At 20 units apart the 3 x 3 boxes
        // cannot reach a neighbour's circle.
        Vec2 at{20.0f * static_cast<float>(i), 0};
        uv::Object* sensor = Make("Sensor", at, "Area");
        // The box reaches 1.5 units from its centre, while the circle's farthest reach after a
        // change is 0.8 (offset 0.3 plus radius 0.5). No change can move it out, so an Exit would
        // come from the rebuild and not from the geometry.
        Box(sensor, {3, 3}, true);
        // The change's name serves as the recorder's name, which keeps the counts of one pass
        // apart from those of the others in the shared log.
        Record(sensor, k.name);
        uv::Object* mover = Make("Mover", at);
        uv::Rigidbody* rb = Body(mover, k.start);
        uv::CircleCollider* circle = Circle(mover, 0.5f);
        Steps(2);
        ASSERT_EQ(Count(k.name, "Enter"), 1);
        k.apply(*rb, *circle);
        int stays = Count(k.name, "Stay");
        Steps(3);
        // Three steps have to give exactly three Stays. A rebuild that dropped the overlap for one
        // step would fail here even if it sent no Exit.
        EXPECT_EQ(Count(k.name, "Stay"), stays + 3);
        EXPECT_EQ(Count(k.name, "Enter"), 1);
        EXPECT_EQ(Count(k.name, "Exit"), 0);
    }
}

// ---- Collisions --------------------------------------------------------------------------------

TEST_F(PhysicsTest, SolidBodiesGetCollisionCallsWithNormalsTowardsThemselves)
{
    uv::Object* left = Make("Left", {-2, 0}, "Enemy/HitBox");
    uv::Rigidbody* lb = Body(left, BodyType::Dynamic, {3, 0});
    Circle(left, 0.5f);
    Recorder* lr = Record(left, "left");
    uv::Object* right = Make("Right", {2, 0}, "Player/HitBox");
    uv::Rigidbody* rbody = Body(right, BodyType::Dynamic, {-3, 0});
    Circle(right, 0.5f);
    Recorder* rr = Record(right, "right");

    // The surfaces are 3 units apart and close at 6 units per second, so they meet after 0.5 s,
    // about 25 steps, at x = 0. The remaining steps keep the circles in contact and would show a
    // second Hit or a wrong Part.
    Steps(40);
    ASSERT_EQ(Count("left", "Hit"), 1);
    ASSERT_EQ(Count("right", "Hit"), 1);
    EXPECT_EQ(Of("left", "Hit")[0].tag, "Player/HitBox");
    EXPECT_EQ(Of("right", "Hit")[0].tag, "Enemy/HitBox");
    // A total of one call also shows that a lasting solid contact sends nothing between its Hit
    // and its Part.
    EXPECT_EQ(Of("left").size(), 1u) << "no trigger calls for solid pairs";
    // In a collision record, rigidbody is the other party's body and ownCollider is the receiver's
    // own collider.
    EXPECT_EQ(lr->lastCollision.rigidbody, rbody);
    EXPECT_EQ(rr->lastCollision.rigidbody, lb);
    EXPECT_EQ(&lr->lastCollision.ownCollider->GetObject(), left);
    // The normal points at the party that receives the call: -1 for the left body and 1 for the
    // right one, for the same contact.
    EXPECT_NEAR(lr->lastCollision.normal.x, -1, 1e-3f);
    EXPECT_NEAR(rr->lastCollision.normal.x, 1, 1e-3f);
    EXPECT_NEAR(lr->lastCollision.point.x, 0, 0.1f);
    // Two circles of radius 0.5 that touch have their centres 1 unit apart. The tolerance of 0.05
    // leaves room for the solver to let them overlap or separate slightly.
    EXPECT_LT(right->Position().x - left->Position().x, 1.05f);
    EXPECT_GT(right->Position().x - left->Position().x, 0.95f) << "solid circles do not pass through";

    lb->SetVelocity({-3, 0});
    rbody->SetVelocity({3, 0});
    Steps(5);
    EXPECT_EQ(Count("left", "Part"), 1);
    EXPECT_EQ(Count("right", "Part"), 1);
}

// ---- Layers ------------------------------------------------------------------------------------

TEST_F(PhysicsTest, ShippedLayersFileNamesTheLayersTheGameSetsByNumber)
{
    EXPECT_EQ(uv::Physics::NameToLayer("PlayerHitbox"), 20);
    EXPECT_EQ(uv::Physics::NameToLayer("PlayerCollider"), 22);
    EXPECT_EQ(uv::Physics::NameToLayer("Enemies"), 13);
    EXPECT_EQ(uv::Physics::NameToLayer("PlayerDash"), 16);
    EXPECT_EQ(uv::Physics::NameToLayer("EnemiesDash"), 19);
    EXPECT_EQ(uv::Physics::LayerToName(13), "Enemies");
    // -1 stands for an unknown name, since 0 is a usable layer number.
    EXPECT_EQ(uv::Physics::NameToLayer("NoSuchLayer"), -1);
}

// A dashing player passes through enemies and charging enemies; otherwise they block it.
struct BlockCase {
    const char* player;
    const char* enemy;
    bool blocked;
};

class PhysicsMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(PhysicsMatrixTest, ShippedMatrixDecidesWhoBlocksWhom)
{
    const BlockCase& k = GetParam();
    uv::Object* enemy = Make("Enemy", {0, 0}, "Enemy/HitBox", uv::Physics::NameToLayer(k.enemy));
    // The box is 4 units high, so the player cannot slip round it. Its left face is at x = -0.5.
    Box(enemy, {1, 4});
    uv::Object* player = Make("Player", {-3, 0}, "Player/HitBox", uv::Physics::NameToLayer(k.player));
    Body(player, BodyType::Dynamic, {5, 0});
    Circle(player, 0.5f);
    // One second at 5 units per second takes a free player from x = -3 to x = 2, past the 1.0
    // checked below. A blocked one stops with its centre near x = -1, the box face less the
    // radius, which the limit of -0.9 allows for.
    Steps(50);
    if (k.blocked) {
        EXPECT_LT(player->Position().x, -0.9f);
    } else {
        EXPECT_GT(player->Position().x, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsLayers, PhysicsMatrixTest,
                         ::testing::Values(BlockCase{"PlayerCollider", "Enemies", true},
                                           BlockCase{"PlayerDash", "Enemies", false},
                                           BlockCase{"PlayerDash", "EnemiesDash", false},
                                           BlockCase{"PlayerDash", "Walls", true},
                                           BlockCase{"PlayerCollider", "EnemiesDash", true}),
                         [](const auto& p) { return std::string(p.param.player) + "_" + p.param.enemy; });

TEST_F(PhysicsTest, ChangingAnObjectsLayerTakesEffectAtTheNextStep)
{
    const int dash = uv::Physics::NameToLayer("PlayerDash");
    const int hitbox = uv::Physics::NameToLayer("PlayerHitbox");
    uv::Object* enemy = Make("Enemy", {0, 0}, "Enemy/HitBox", uv::Physics::NameToLayer("Enemies"));
    Box(enemy, {2, 2}, true);
    Record(enemy, "enemy");
    uv::Object* player = Make("Player", {0, 0}, "Player/HitBox", dash);
    Body(player, BodyType::Dynamic);
    Circle(player, 0.5f);
    Steps(3);
    // The shapes overlap from the start, so only the layer pair can keep the log empty.
    EXPECT_TRUE(log.empty()) << "PlayerDash does not meet Enemies";

    // Nothing moves in this test. The Enter and Exit calls below come purely from the pair of
    // layers becoming allowed or ignored.
    player->SetLayer(hitbox);
    Steps(1);
    EXPECT_EQ(Count("enemy", "Enter"), 1);
    player->SetLayer(dash);
    Steps(1);
    EXPECT_EQ(Count("enemy", "Exit"), 1);

    // The matrix itself can change at run time too.
    uv::Physics::SetLayerCollision(dash, uv::Physics::NameToLayer("Enemies"), true);
    Steps(1);
    // The third way in: the layers are the same as in the silent first part, but the pair is now
    // allowed. The count includes the Enter from the hitbox layer.
    EXPECT_EQ(Count("enemy", "Enter"), 2);
}

// A kinematic sensor (the engine's own overlap pass) honours the matrix and layer changes too.
TEST_F(PhysicsTest, KinematicTriggerFollowsLayerChanges)
{
    uv::Object* area = Make("Area", {0, 0}, "Area", 5);
    Body(area, BodyType::Kinematic);
    Box(area, {2, 2}, true);
    Record(area, "area");
    uv::Object* wall = Make("Wall", {0.5f, 0}, "Obstacle", 6);
    Box(wall, {1, 1});
    // The wall covers x = 0 to x = 1, inside the area's box, so the two overlap throughout. Only
    // the pair 5 and 6 is turned off, and moving the wall to layer 7 is therefore enough to bring
    // the Enter.
    uv::Physics::SetLayerCollision(5, 6, false);
    Steps(2);
    EXPECT_TRUE(log.empty());
    wall->SetLayer(7);
    Steps(1);
    EXPECT_EQ(Count("area", "Enter"), 1);
}

class PhysicsLayersFileTest : public PhysicsTest {
protected:
    PhysicsLayersFileTest() : dir_(FreshTestFolder("physics_layers"))
    {
        // An ofstream does not create missing folders, so the folder has to exist before Write
        // opens its file.
        std::filesystem::create_directories(dir_ / "physics");
    }
    // The content root is shared by the whole process. Without putting it back, later tests would
    // look for the shipped content in this test's folder.
    ~PhysicsLayersFileTest() override { uv::packaged::SetRoot(UV_SOURCE_DIR "/content"); }
    void Write(const std::string& text)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadLayers can read it.
        std::ofstream(dir_ / "physics" / "test.json") << text;
        uv::packaged::SetRoot(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(PhysicsLayersFileTest, ReadsNamesIgnoresAndCollides)
{
    // The two lists pull against each other on purpose: "Magnet" ignores all layers through "*",
    // then "collide" allows it with B again. Entries may be names or plain numbers, as in the pair
    // of "A" and 4.
    Write(R"({"layers": {"A": 3, "B": 4, "Magnet": 5},
              "ignore": [["Magnet", "*"], ["A", 4]],
              "collide": [["Magnet", "B"]]})");
    uv::Physics::LoadLayers("physics/test");
    EXPECT_EQ(uv::Physics::NameToLayer("Magnet"), 5);
    EXPECT_FALSE(uv::Physics::GetLayerCollision(3, 4));
    // An ignored pair holds in both directions, although the file gives it in one order.
    EXPECT_FALSE(uv::Physics::GetLayerCollision(4, 3));
    // The wildcard also covers layers the file does not name, such as 0, and on the next line the
    // layer itself.
    EXPECT_FALSE(uv::Physics::GetLayerCollision(5, 0));
    EXPECT_FALSE(uv::Physics::GetLayerCollision(5, 5));
    // The collide list wins over the wildcard in the ignore list. If the lists were applied the
    // other way round, this would be false.
    EXPECT_TRUE(uv::Physics::GetLayerCollision(5, 4));
    EXPECT_TRUE(uv::Physics::GetLayerCollision(3, 3));
    // Pairs that the file does not mention collide by default.
    EXPECT_TRUE(uv::Physics::GetLayerCollision(0, 31));
    EXPECT_EQ(uv::Physics::GetMask({"A", "Magnet"}), uv::LayerBit(3) | uv::LayerBit(5));
}

struct BrokenLayers {
    const char* name;
    const char* text;
    // The place is a path into the JSON with list positions counted from 0: "/collide/1/1" is the
    // second entry of the second pair, and "/" is the document as a whole.
    const char* place;  // expected in the message after the file name
};

class PhysicsBrokenLayersTest : public PhysicsLayersFileTest,
                                public ::testing::WithParamInterface<BrokenLayers> {};

TEST_P(PhysicsBrokenLayersTest, NamesTheFileAndThePlace)
{
    const BrokenLayers& k = GetParam();
    // A good file is loaded first and leaves a mark that is easy to recognise: layer 7 has a name
    // and ignores itself. The checks at the end look for that mark to see that a failed load
    // changed nothing.
    Write(R"({"layers": {"Keep": 7}, "ignore": [["Keep", "Keep"]]})");
    uv::Physics::LoadLayers("physics/test");
    Write(k.text);
    try {
        uv::Physics::LoadLayers("physics/test");
        FAIL() << "no error for " << k.text;
    } catch (const uv::ContentError& e) {
        EXPECT_EQ(e.File(), "physics/test.json");
        // The colon after the place makes the match exact. A message about "/ignore/0" would not
        // satisfy a case that expects "/ignore".
        EXPECT_NE(std::string(e.what()).find(std::string("physics/test.json: ") + k.place + ":"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(uv::Physics::NameToLayer("Keep"), 7) << "the matrix in use is kept";
    // The names and the pairs are checked separately, because a load that failed halfway could
    // have replaced one and kept the other.
    EXPECT_FALSE(uv::Physics::GetLayerCollision(7, 7));
}

// Layer numbers run from 0 to 31, so 32 is the first one too big. For a number used twice the
// error names the later key, B. In "UnknownName" the plain 2 is accepted although no layer is
// named for it, and the error falls on the unknown name "B".
INSTANTIATE_TEST_SUITE_P(
    PhysicsFiles, PhysicsBrokenLayersTest,
    ::testing::Values(
        BrokenLayers{"NotJson", "{\"layers\": ", "/"}, BrokenLayers{"NotAnObject", "[1, 2]", "/"},
        BrokenLayers{"UnknownKey", R"({"layers": {}, "ignored": []})", "/ignored"},
        BrokenLayers{"NoLayers", R"({"ignore": []})", "/layers"},
        BrokenLayers{"NumberTooBig", R"({"layers": {"A": 32}})", "/layers/A"},
        BrokenLayers{"NumberNotWhole", R"({"layers": {"A": 1.5}})", "/layers/A"},
        BrokenLayers{"NumberTwice", R"({"layers": {"A": 3, "B": 3}})", "/layers/B"},
        BrokenLayers{"PairsNotAList", R"({"layers": {}, "ignore": {"A": "B"}})", "/ignore"},
        BrokenLayers{"PairOfThree", R"({"layers": {"A": 1}, "ignore": [["A", "A", "A"]]})", "/ignore/0"},
        BrokenLayers{"UnknownName", R"({"layers": {"A": 1}, "collide": [["A", 2], ["A", "B"]]})",
                     "/collide/1/1"},
        BrokenLayers{"PairNumberTooBig", R"({"layers": {}, "ignore": [[40, 1]]})", "/ignore/0/0"},
        BrokenLayers{"PairNotANameOrNumber", R"({"layers": {}, "ignore": [[1, true]]})", "/ignore/0/1"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Queries -----------------------------------------------------------------------------------

class PhysicsQueryTest : public PhysicsTest {
protected:
    // The boxes cover x = 1.5 to 2.5, 3.5 to 4.5 and 5.5 to 6.5, with y from -0.5 to 0.5. The
    // distances and radii in the tests below are chosen around these edges and the 1-unit gaps
    // between them.
    PhysicsQueryTest()
    {
        // Three boxes along the x axis, 1 unit wide, on layers 8, 13 and 20 (the last a trigger).
        near_ = Box(Make("Near", {2, 0}, "Tiles/Walls", 8), {1, 1});
        middle_ = Box(Make("Middle", {4, 0}, "Enemy/HitBox", 13), {1, 1});
        far_ = Box(Make("Far", {6, 0}, "Trail/Enemy", 20), {1, 1}, true);
    }
    uv::BoxCollider* near_;
    uv::BoxCollider* middle_;
    uv::BoxCollider* far_;
};

TEST_F(PhysicsQueryTest, RaycastHitsTheNearestColliderOnTheMaskedLayers)
{
    struct Case {
        uv::LayerMask mask;
        float distance;
        bool triggers;
        const char* hit;  // object name, or "" for none
        // The x of the box's near face. The ray starts at x = 0, so the same number is expected
        // for the hit point and for the distance.
        float at;
    };
    const Case cases[] = {
        {uv::kAllLayers, 100, true, "Near", 1.5f},
        {uv::LayerBit(13), 100, true, "Middle", 3.5f},
        {uv::LayerBit(13) | uv::LayerBit(20), 100, true, "Middle", 3.5f},
        {uv::LayerBit(20), 100, true, "Far", 5.5f},
        {uv::LayerBit(20), 100, false, "", 0},
        {uv::LayerBit(13), 3.4f, true, "", 0},
        {0, 100, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mask ") + std::to_string(c.mask) + " distance " +
                     std::to_string(c.distance));
        // The direction is 10 units long on purpose. The distance must still come out in world
        // units, 1.5 for the nearest box, and the limit must not be scaled either: 3.4 ends just
        // short of the face at 3.5.
        uv::RaycastHit hit = uv::Physics::Raycast({0, 0}, {10, 0}, c.distance, c.mask, c.triggers);
        if (std::string(c.hit).empty()) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->GetObject().Name(), c.hit);
        EXPECT_NEAR(hit.point.x, c.at, 0.02f);
        EXPECT_NEAR(hit.distance, c.at, 0.02f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    }
    EXPECT_FALSE(uv::Physics::Raycast({0, 0}, {0, 0}, 100)) << "a ray without a direction hits nothing";
    EXPECT_FALSE(uv::Physics::Raycast({2, 0}, {0, 1}, 100, uv::LayerBit(8))) << "a ray from inside misses";

    // The results must come sorted from near to far, since they are compared by position.
    auto all = uv::Physics::RaycastAll({0, 0}, {1, 0}, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, near_);
    EXPECT_EQ(all[1].collider, middle_);
    EXPECT_EQ(all[2].collider, far_);
}

TEST_F(PhysicsQueryTest, QueriesSeeALayerChangeAtOnce)
{
    // No step runs between the change and the ray. Middle is on layer 13 too, so getting Near back
    // also shows that the nearer of the two is picked.
    near_->GetObject().SetLayer(13);
    uv::RaycastHit hit = uv::Physics::Raycast({0, 0}, {1, 0}, 100, uv::LayerBit(13));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near_);
}

TEST_F(PhysicsQueryTest, OverlapQueriesHonourTheMask)
{
    EXPECT_EQ(uv::Physics::OverlapPoint({4.2f, 0.3f}), middle_);
    EXPECT_EQ(uv::Physics::OverlapPoint({4.2f, 0.3f}, uv::LayerBit(8)), nullptr);
    EXPECT_EQ(uv::Physics::OverlapPoint({3, 0}), nullptr);
    // A radius of 0.6 around x = 3 reaches from 2.4 to 3.6 and so touches both Near and Middle;
    // the mask leaves Middle. With 0.4 on the next line it reaches from 2.6 to 3.4 and touches
    // neither.
    EXPECT_EQ(uv::Physics::OverlapCircle({3, 0}, 0.6f, uv::LayerBit(13)), middle_);
    EXPECT_EQ(uv::Physics::OverlapCircle({3, 0}, 0.4f), nullptr);
    auto both = uv::Physics::OverlapCircleAll({3, 0}, 0.6f);
    EXPECT_EQ(both.size(), 2u);
    // The circle touches Middle and Far, and the last argument drops Far, which is a trigger.
    EXPECT_EQ(uv::Physics::OverlapCircleAll({5, 0}, 0.6f, uv::kAllLayers, false).size(), 1u) << "no triggers";
}

TEST_F(PhysicsTest, ShapesFollowSizeScaleAndDirection)
{
    uv::Object* o = Make("Capsule", {10, 0});
    auto* capsule = o->AddComponent<uv::CapsuleCollider>();
    capsule->SetSize({4, 1});
    capsule->SetDirection(uv::CapsuleDirection::Horizontal);
    EXPECT_TRUE(capsule->OverlapPoint({11.9f, 0}));
    EXPECT_TRUE(capsule->OverlapPoint({10, 0.45f}));
    // The round end has its centre at x = 11.5 and a radius of 0.5. This point is 0.4 across and
    // 0.45 up from there, about 0.6 away, although it lies inside the 4 x 1 rectangle.
    EXPECT_FALSE(capsule->OverlapPoint({11.9f, 0.45f})) << "the ends are round";
    EXPECT_FALSE(capsule->OverlapPoint({12.1f, 0}));
    capsule->SetDirection(uv::CapsuleDirection::Vertical);  // 4 wide, 1 long: a circle of radius 2
    EXPECT_TRUE(capsule->OverlapPoint({10, 1.9f}));
    EXPECT_FALSE(capsule->OverlapPoint({11.9f, 1.9f}));

    uv::Object* s = Make("Scaled", {0, 10});
    s->SetLocalScale({2, 1});
    auto* box = Box(s, {1, 1});
    // The offset is scaled along with the size: 0.25 times 2 puts the centre at x = 0.5, and the
    // box covers x = -0.5 to 1.5. The y scale is 1, so the top stays at 10.5.
    box->SetOffset({0.25f, 0});
    EXPECT_TRUE(box->OverlapPoint({1.4f, 10}));  // centre at x 0.5, half width 1
    EXPECT_FALSE(box->OverlapPoint({-0.6f, 10}));
    EXPECT_FALSE(box->OverlapPoint({0.5f, 10.6f}));
    // Back at scale 1 the box covers x = -0.25 to 0.75, which leaves 1.4 outside. The step is
    // needed before the check, because the shape is brought up to date there.
    s->SetLocalScale({1, 1});
    Steps(1);
    EXPECT_FALSE(box->OverlapPoint({1.4f, 10})) << "a scale change is picked up at the next step";
}

// ---- Bodies and children -----------------------------------------------------------------------

TEST_F(PhysicsTest, ColliderOnAChildReportsToTheObjectWithTheBody)
{
    uv::Object* player = Make("Player", {-5, 0}, "Player");
    uv::Rigidbody* rb = Body(player, BodyType::Dynamic, {5, 0});
    Record(player, "player");
    uv::Object* hitbox = Make("HitBox", {0, 0}, "Player/HitBox");
    // The child is parented first and placed afterwards, so {0, 2} is measured from the player and
    // the circle travels along y = 2.
    hitbox->SetParent(player, false);
    hitbox->SetLocalPosition({0, 2});
    uv::CircleCollider* circle = Circle(hitbox, 0.5f, true);
    Record(hitbox, "hitbox");
    uv::Object* floor = Make("Floor", {0, 2}, "Floor");
    Box(floor, {1, 1});
    Recorder* floorRec = Record(floor, "floor");
    uv::Collider* seen = nullptr;
    // Keeps the collider from the latest call, to check below that the floor is handed the child's
    // own collider and not merely an object with the right tag.
    floorRec->then = [&seen](const std::string&, uv::Collider& other) { seen = &other; };
    uv::Object* low = Make("Low", {0, 0}, "Low");  // on the body's path, not the child's
    Box(low, {1, 1}, true);
    Record(low, "low");

    EXPECT_EQ(circle->AttachedRigidbody(), rb);
    Steps(100);
    // The circle is the only collider on the player's side, yet its calls go both to the object
    // that holds it and to the object that holds the body.
    for (const char* who : {"player", "hitbox"}) {
        SCOPED_TRACE(who);
        EXPECT_EQ(Count(who, "Enter"), 1);
        EXPECT_EQ(Count(who, "Exit"), 1);
        EXPECT_GT(Count(who, "Stay"), 5);
        for (const Call& c : Of(who)) EXPECT_EQ(c.tag, "Floor");
    }
    // The other side sees one overlap, not two: one Enter, with the tag of the child that holds
    // the collider.
    EXPECT_EQ(Count("floor", "Enter"), 1);
    for (const Call& c : Of("floor")) EXPECT_EQ(c.tag, "Player/HitBox");
    EXPECT_EQ(seen, circle);
    // The body passes straight through this trigger at y = 0, but it has no collider there, and
    // the circle's lowest point is at y = 1.5.
    EXPECT_TRUE(Of("low").empty());
    EXPECT_NEAR(hitbox->Position().x, player->Position().x, 1e-4f);
    EXPECT_NEAR(hitbox->Position().y, 2, 1e-4f);
}

TEST_F(PhysicsTest, ChildColliderTurnedOnItsBodyMovesAtTheNextStep)
{
    uv::Object* player = Make("Player", {0, 0});
    Body(player, BodyType::Kinematic);
    uv::Object* pivot = Make("Pivot", {0, 0});
    pivot->SetParent(player, false);
    uv::Object* area = Make("AttackArea", {0, 0});
    area->SetParent(pivot, false);
    area->SetLocalPosition({2, 0});
    uv::BoxCollider* box = Box(area, {1, 1}, true);
    // The area can be queried at its place under the pivot before any step has run.
    EXPECT_TRUE(box->OverlapPoint({2, 0}));
    pivot->SetLocalRotation(90);
    Steps(1);
    // A quarter turn of the pivot swings the area from {2, 0} to {0, 2}. The turned object is
    // neither the body nor the collider but the one between them, so a change anywhere up the
    // chain has to reach the shape.
    EXPECT_TRUE(box->OverlapPoint({0, 2}));
    EXPECT_FALSE(box->OverlapPoint({2, 0}));
    player->SetPosition({5, 5});  // a teleport of the body carries the child along
    Steps(1);
    // The new place is the body's {5, 5} plus the turned offset {0, 2}.
    EXPECT_TRUE(box->OverlapPoint({5, 7}));
}

TEST_F(PhysicsTest, BodyMovesByVelocityImpulseAndMovePosition)
{
    uv::Object* o = Make("Body", {0, 0});
    uv::Rigidbody* rb = Body(o, BodyType::Dynamic);
    rb->SetMass(2);
    Circle(o, 0.5f);
    rb->AddImpulse({4, 0});
    EXPECT_NEAR(rb->Velocity().x, 2, 1e-4f) << "impulse / mass";
    Steps(50);  // one second
    EXPECT_NEAR(o->Position().x, 2, 0.01f);

    rb->SetVelocity({0, 0});
    // The target keeps x at about 2 and raises y by 1. That move is done within one step, and the
    // velocity set to zero just before must not pick up the speed it took.
    rb->MovePosition({2, 1});
    Steps(1);
    EXPECT_NEAR(o->Position().y, 1, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, 0, 1e-4f) << "MovePosition keeps the velocity";

    o->SetPosition({-3, 4});  // game code moves the object: the body follows at the next step
    Steps(1);
    EXPECT_NEAR(rb->Position().x, -3, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 4, 1e-4f);

    // A move asked for from the old place loses to a placement made after it.
    rb->MovePosition(rb->Position() + uv::Vec2{0.1f, 0});
    // The order matters here: the placement comes after the move request, so the pending move must
    // be dropped and not carried the body back towards {-3, 4}.
    o->SetPosition({6, 6});
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 6, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 6, 1e-4f);

    // Velocity set before the body is in the world is where it starts.
    uv::Object* bullet = world->CreateObjectInactive("Bullet");
    auto* brb = bullet->AddComponent<uv::Rigidbody>();
    // The object is still inactive, so the body has to remember this velocity and apply it on
    // activation. Five steps of 0.02 s at -10 then give y = -1.
    brb->SetVelocity({0, -10});
    bullet->SetActive(true);
    Steps(5);
    EXPECT_NEAR(bullet->Position().y, -1, 1e-3f);
}

TEST_F(PhysicsTest, ContentSetsTheFieldsAndRejectsBadValues)
{
    uv::ObjectTemplate t;
    t.path = "tests/physics";
    t.root = uv::Json::parse(R"({"name": "Enemy", "components": [
        {"type": "Rigidbody", "fields": {"bodyType": 1, "mass": 2.5, "linearDrag": 3, "gravityScale": 0.5,
                                          "fixedRotation": true, "simulated": false}},
        {"type": "CapsuleCollider", "fields": {"size": [3, 1], "direction": 1, "isTrigger": true,
                                                "offset": [0.5, 0]}}]})");
    uv::Object* o = uv::Spawn(t);
    auto* rb = o->GetComponent<uv::Rigidbody>();
    auto* cap = o->GetComponent<uv::CapsuleCollider>();
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(cap, nullptr);
    // Content gives enum values as numbers: 1 is Kinematic for the body type and Horizontal for
    // the capsule's direction.
    EXPECT_EQ(rb->Type(), BodyType::Kinematic);
    EXPECT_FLOAT_EQ(rb->Mass(), 2.5f);
    EXPECT_FLOAT_EQ(rb->LinearDrag(), 3);
    EXPECT_FLOAT_EQ(rb->GravityScale(), 0.5f);
    EXPECT_TRUE(rb->FixedRotation());
    EXPECT_FALSE(rb->Simulated());
    EXPECT_EQ(cap->Direction(), uv::CapsuleDirection::Horizontal);
    EXPECT_TRUE(cap->IsTrigger());
    EXPECT_EQ(cap->Size(), Vec2(3, 1));
    EXPECT_EQ(cap->Offset(), Vec2(0.5f, 0));
    EXPECT_EQ(cap->AttachedRigidbody(), rb);
    EXPECT_FALSE(uv::Physics::OverlapPoint({0.5f, 0})) << "a body that is not simulated is not queried";

    struct Bad {
        const char* component;
        const char* fields;
        // Looked for anywhere in the error message, so the part before it that leads to the
        // component does not matter.
        const char* place;
    };
    const Bad bad[] = {
        {"Rigidbody", R"({"bodyType": 3})", "/bodyType"},
        {"Rigidbody", R"({"mass": 0})", "/mass"},
        {"Rigidbody", R"({"linearDrag": -1})", "/linearDrag"},
        {"CircleCollider", R"({"radius": -0.5})", "/radius"},
        {"BoxCollider", R"({"size": [1, -1]})", "/size"},
        {"CapsuleCollider", R"({"direction": 2})", "/direction"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(std::string(b.component) + " " + b.fields);
        uv::ObjectTemplate broken;
        broken.path = "tests/broken";
        // Joins the pieces into one object with one component, for example {"name": "X",
        // "components": [{"type": "Rigidbody", "fields": {"mass": 0}}]}. The fields text has to be
        // a complete JSON object, or parse would throw before Spawn is reached.
        broken.root = uv::Json::parse(std::string(R"({"name": "X", "components": [{"type": ")") +
                                      b.component + R"(", "fields": )" + b.fields + "}]}");
        try {
            uv::Spawn(broken);
            // ADD_FAILURE records the miss and goes on, so the remaining bad values are still
            // tried; FAIL would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const uv::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.place), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

TEST_F(PhysicsTest, APartyThatLeavesOnEntryStillLetsTheOtherHearTheEnterThenTheExit)
{
    // A bullet goes back to its pool (inactive) the moment it touches: what it hit must still
    // hear of the hit, and then of the end of the touch, in that order.
    for (bool bulletFirst : {true, false}) {
        // Both passes record under the same names, so the log is emptied to let the counts of 1
        // hold again.
        log.clear();
        uv::Object* target = Make(bulletFirst ? "Target" : "Target2", {0, 0}, "Player/HitBox");
        Circle(target, 0.5f, true);
        Record(target, "target");
        uv::Object* bullet = Make("Bullet", bulletFirst ? Vec2{-2, 0} : Vec2{2, 0}, "Enemy/Bullet");
        // The bullet moves 0.2 units a step and touches when the centres are 0.6 apart, so it
        // needs about 7 of the 20 steps. The second pass mirrors the first, coming from the right.
        Body(bullet, BodyType::Kinematic, bulletFirst ? Vec2{10, 0} : Vec2{-10, 0});
        Circle(bullet, 0.1f, true);
        // The bullet goes inactive inside its own Enter call. That ends the overlap at once,
        // possibly before the target has had its Enter, and the order checked below must hold all
        // the same.
        Record(bullet, "bullet")->then = [bullet](const std::string& what, uv::Collider&) {
            if (what == "Enter") bullet->SetActive(false);
        };
        Steps(20);
        ASSERT_EQ(Count("target", "Enter"), 1) << bulletFirst;
        EXPECT_EQ(Count("target", "Exit"), 1) << bulletFirst;
        const auto calls = Of("target");
        // Exactly two calls also rules out a Stay between them, and makes the two index reads
        // below valid.
        ASSERT_EQ(calls.size(), 2u) << bulletFirst;
        EXPECT_EQ(calls[0].what, "Enter");
        EXPECT_EQ(calls[1].what, "Exit");
        EXPECT_EQ(Count("bullet", "Enter"), 1);
        // Destroyed objects go at the end of a frame, so one more step clears them before the next
        // pass puts a new target in the same place.
        world->Destroy(target);
        world->Destroy(bullet);
        Steps(1);
    }
}

}  // namespace
