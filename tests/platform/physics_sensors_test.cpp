// Triggers are the engine's, not Box2D's: the pairs they make must be the ones Box2D's own sensors
// would make. Each case builds a field of bodies twice, in the engine and in a plain Box2D world with
// the same shapes as Box2D fixtures (triggers as sensors), moves both the same way and compares, step
// by step, the engine's Enter / Stay / Exit calls with Box2D's touching sensor contacts. Pairs
// without a dynamic body, which Box2D never makes, are compared with b2TestOverlap on every such
// pair at the places after the step. Solid colliders do not meet one another here, so that both
// worlds move every body the same way.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/physics.h"

namespace {

using physics_fixture::PhysicsTest;
using uv::BodyType;
using uv::Vec2;

// Shipped layers: 8 Walls and 13 Enemies for the solids (made not to meet here), 14 Areas (meets
// every layer), 12 Bullets (not Bullets nor Items), 11 Items, 15 Sensing (Sensing alone).
constexpr int kSolidStatic = 8;
constexpr int kSolidMoving = 13;
constexpr int kTriggerLayers[] = {14, 12, 11, 15};

enum class Kind { StaticCollider, StaticBody, Kinematic, Dynamic };
enum class Shape { Circle, Box, Capsule };

struct BodyPlan {
    Kind kind;
    Shape shape;
    Vec2 size;  // circle: radius in x
    bool trigger;
    int layer;
    Vec2 at;
    Vec2 velocity;
    float angle;  // degrees
    Vec2 offset;
    bool onChild;  // the collider on a child object of the body, `offset` its local position
};

struct FieldCase {
    const char* name;
    int bodies;
    float half;         // the field is 2 half wide
    float speed;        // units per second at most
    bool large;         // adds ranges of radius 4 and a 60 x 40 box
    int teleportEvery;  // steps, 0: never
    int layerSwapAt;    // step at which every other trigger moves to the next trigger layer, 0: never
    bool turned;        // boxes and capsules at any angle, offsets, colliders on children
    uint32_t seed;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

/// A deterministic number in [0, 1).
float Unit(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
}

std::vector<BodyPlan> FieldOf(const FieldCase& c)
{
    std::vector<BodyPlan> out;
    uint32_t s = c.seed;
    for (int i = 0; i < c.bodies; ++i) {
        BodyPlan k{};
        k.kind = static_cast<Kind>(static_cast<int>(Unit(s) * 4));
        k.trigger = Unit(s) < 0.6f;
        k.shape = c.turned ? static_cast<Shape>(static_cast<int>(Unit(s) * 3)) : Shape::Circle;
        if (k.shape == Shape::Circle) {
            k.size = {0.1f + Unit(s) * 1.5f, 0};
            if (c.large && i % 7 == 0) k.size.x = 4;
        } else {
            k.size = {0.2f + Unit(s) * 2, 0.2f + Unit(s) * 2};
        }
        if (c.large && i == 3) {
            k.shape = Shape::Box;
            k.size = {60, 40};
            k.trigger = true;
        }
        k.layer = k.trigger ? kTriggerLayers[static_cast<int>(Unit(s) * 4)]
                            : (k.kind == Kind::Dynamic ? kSolidMoving : kSolidStatic);
        k.at = {(Unit(s) * 2 - 1) * c.half, (Unit(s) * 2 - 1) * c.half};
        if (k.kind == Kind::Kinematic || k.kind == Kind::Dynamic)
            k.velocity = {(Unit(s) * 2 - 1) * c.speed, (Unit(s) * 2 - 1) * c.speed};
        if (c.turned) {
            k.angle = Unit(s) * 360;
            k.offset = {Unit(s) - 0.5f, Unit(s) - 0.5f};
            k.onChild = k.kind != Kind::StaticCollider && Unit(s) < 0.4f;
        }
        out.push_back(k);
    }
    return out;
}

/// The convex pieces of a planned collider in its body's frame, as the engine's colliders make them.
struct Piece {
    bool circle;
    Vec2 center;
    Vec2 half;
    float radius;
};
std::vector<Piece> PiecesOf(const BodyPlan& k)
{
    Vec2 c = k.offset;
    if (k.shape == Shape::Circle) return {{true, c, {}, k.size.x}};
    if (k.shape == Shape::Box) return {{false, c, k.size * 0.5f, 0}};
    float r = k.size.x * 0.5f;
    float half = std::max(0.0f, k.size.y * 0.5f - r);
    if (half <= 1e-4f) return {{true, c, {}, r}};
    return {{false, c, {r, half}, 0}, {true, c + Vec2{0, half}, {}, r}, {true, c - Vec2{0, half}, {}, r}};
}

/// One step's call between two colliders, named by their objects: (step, call, one, other).
using Event = std::tuple<int, std::string, std::string, std::string>;

class Heard : public uv::Component {
public:
    Heard(std::vector<Event>* log, const int* step) : log_(log), step_(step) {}
    void OnTriggerEnter(uv::Collider& o) override { Add("Enter", o); }
    void OnTriggerStay(uv::Collider& o) override { Add("Stay", o); }
    void OnTriggerExit(uv::Collider& o) override { Add("Exit", o); }

private:
    void Add(const char* what, uv::Collider& o) { log_->emplace_back(*step_, what, GetObject().Name(), o.GetObject().Name()); }
    std::vector<Event>* log_;
    const int* step_;
};

class Filter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        return uv::Physics::GetLayerCollision(static_cast<int>(a->GetUserData().pointer),
                                              static_cast<int>(b->GetUserData().pointer));
    }
};

class PhysicsSensorTest : public PhysicsTest, public ::testing::WithParamInterface<FieldCase> {
protected:
    static constexpr int kSteps = 120;

    // The world goes before the log its components write into (the last Exit calls).
    ~PhysicsSensorTest() override { world.reset(); }

    void SetUp() override
    {
        uv::Physics::SetLayerCollision(kSolidStatic, kSolidMoving, false);
        uv::Physics::SetLayerCollision(kSolidMoving, kSolidMoving, false);
        plans = FieldOf(GetParam());
        for (size_t i = 0; i < plans.size(); ++i) Build(i);
    }

    static std::string Name(size_t i) { return "c" + std::to_string(i); }

    void Build(size_t i)
    {
        const BodyPlan& k = plans[i];
        // The engine.
        uv::Object* o = Make("b" + std::to_string(i), k.at, "Untagged", k.layer);
        o->SetRotation(k.angle);
        objects.push_back(o);
        if (k.kind != Kind::StaticCollider) {
            BodyType type = k.kind == Kind::Dynamic     ? BodyType::Dynamic
                            : k.kind == Kind::Kinematic ? BodyType::Kinematic
                                                        : BodyType::Static;
            Body(o, type, k.velocity)->SetFixedRotation(true);
        }
        uv::Object* holder = o;
        Vec2 offset = k.offset;
        if (k.onChild) {
            holder = world->CreateObject(Name(i));
            holder->SetParent(o, false);
            holder->SetLocalPosition(k.offset);
            holder->SetLayer(k.layer);
            offset = {};
        } else {
            o->SetName(Name(i));
        }
        uv::Collider* c = nullptr;
        if (k.shape == Shape::Circle) {
            c = Circle(holder, k.size.x, k.trigger);
        } else if (k.shape == Shape::Box) {
            c = Box(holder, k.size, k.trigger);
        } else {
            auto* capsule = holder->AddComponent<uv::CapsuleCollider>();
            capsule->SetSize(k.size);
            capsule->SetTrigger(k.trigger);
            c = capsule;
        }
        c->SetOffset(offset);
        holder->AddComponent<Heard>(&heard, &step);
        holders.push_back(holder);

        // Box2D alone.
        b2BodyDef def;
        def.type = k.kind == Kind::Dynamic     ? b2_dynamicBody
                   : k.kind == Kind::Kinematic ? b2_kinematicBody
                                               : b2_staticBody;
        def.position = {k.at.x, k.at.y};
        def.angle = k.angle * uv::kDegToRad;
        def.linearVelocity = {k.velocity.x, k.velocity.y};
        def.fixedRotation = true;
        def.gravityScale = 0;
        b2Body* b = ref.CreateBody(&def);
        for (const Piece& p : PiecesOf(k)) {
            b2CircleShape circle;
            b2PolygonShape box;
            b2FixtureDef fd;
            if (p.circle) {
                circle.m_p = {p.center.x, p.center.y};
                circle.m_radius = p.radius;
                fd.shape = &circle;
            } else {
                box.SetAsBox(p.half.x, p.half.y, {p.center.x, p.center.y}, 0);
                fd.shape = &box;
            }
            fd.isSensor = k.trigger;
            fd.density = k.trigger ? 0.0f : 1.0f;
            fd.userData.pointer = static_cast<uintptr_t>(k.layer);
            b->CreateFixture(&fd);
        }
        refBodies.push_back(b);
    }

    /// The pairs Box2D's world has touching now, with the pairs without a dynamic body by overlap.
    std::set<std::pair<size_t, size_t>> RefTouching()
    {
        auto index = [this](const b2Body* b) {
            return static_cast<size_t>(std::find(refBodies.begin(), refBodies.end(), b) - refBodies.begin());
        };
        std::set<std::pair<size_t, size_t>> out;
        for (b2Contact* c = ref.GetContactList(); c != nullptr; c = c->GetNext()) {
            if (!c->IsTouching() || !(c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) continue;
            size_t a = index(c->GetFixtureA()->GetBody()), b = index(c->GetFixtureB()->GetBody());
            out.insert({std::min(a, b), std::max(a, b)});
        }
        for (size_t a = 0; a < plans.size(); ++a) {
            for (size_t b = a + 1; b < plans.size(); ++b) {
                b2Body* x = refBodies[a];
                b2Body* y = refBodies[b];
                if (x->GetType() == b2_dynamicBody || y->GetType() == b2_dynamicBody) continue;
                if (x->GetType() == b2_staticBody && y->GetType() == b2_staticBody) continue;
                if (!plans[a].trigger && !plans[b].trigger) continue;
                for (b2Fixture* f = x->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                    for (b2Fixture* g = y->GetFixtureList(); g != nullptr; g = g->GetNext()) {
                        if (!uv::Physics::GetLayerCollision(static_cast<int>(f->GetUserData().pointer),
                                                            static_cast<int>(g->GetUserData().pointer)))
                            continue;
                        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, x->GetTransform(), y->GetTransform()))
                            out.insert({a, b});
                    }
                }
            }
        }
        return out;
    }

    std::vector<BodyPlan> plans;
    std::vector<uv::Object*> objects;
    std::vector<uv::Object*> holders;
    std::vector<Event> heard;
    int step = 0;
    Filter filter;
    b2World ref{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> refBodies;
};

TEST_P(PhysicsSensorTest, EngineTriggersMakeTheCallsOfBox2DsSensorsStepByStep)
{
    const FieldCase& c = GetParam();
    ref.SetContactFilter(&filter);
    ref.SetAllowSleeping(false);
    std::vector<Event> expected;
    std::set<std::pair<size_t, size_t>> before;
    uint32_t s = c.seed ^ 0xA5A5u;
    for (step = 1; step <= kSteps; ++step) {
        if (c.teleportEvery > 0 && step % c.teleportEvery == 0) {
            for (size_t i = step % 3; i < plans.size(); i += 3) {
                Vec2 to{(Unit(s) * 2 - 1) * c.half, (Unit(s) * 2 - 1) * c.half};
                objects[i]->SetPosition(to);
                refBodies[i]->SetTransform({to.x, to.y}, refBodies[i]->GetAngle());
            }
        }
        if (step == c.layerSwapAt) {
            for (size_t i = 0; i < plans.size(); i += 2) {
                if (!plans[i].trigger) continue;
                auto at = std::find(std::begin(kTriggerLayers), std::end(kTriggerLayers), plans[i].layer);
                int next = kTriggerLayers[(at - std::begin(kTriggerLayers) + 1) % 4];
                plans[i].layer = next;
                holders[i]->SetLayer(next);
                for (b2Fixture* f = refBodies[i]->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                    f->GetUserData().pointer = static_cast<uintptr_t>(next);
                    f->Refilter();
                }
                // As the engine did with its sensors: the new pairs are looked for in this step.
                refBodies[i]->SetTransform(refBodies[i]->GetPosition(), refBodies[i]->GetAngle());
            }
        }
        Steps(1);
        ref.Step(0.02f, 8, 3);
        std::set<std::pair<size_t, size_t>> now = RefTouching();
        for (const auto& [a, b] : now) {
            const char* what = before.count({a, b}) != 0 ? "Stay" : "Enter";
            expected.emplace_back(step, what, Name(a), Name(b));
            expected.emplace_back(step, what, Name(b), Name(a));
        }
        for (const auto& [a, b] : before) {
            if (now.count({a, b}) != 0) continue;
            expected.emplace_back(step, "Exit", Name(a), Name(b));
            expected.emplace_back(step, "Exit", Name(b), Name(a));
        }
        before = now;
    }
    std::vector<Event> got = heard;
    got.erase(std::remove_if(got.begin(), got.end(), [](const Event& e) { return std::get<0>(e) > kSteps; }),
              got.end());
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    std::vector<Event> missing, extra;
    std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(), std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    auto show = [](const std::vector<Event>& list) {
        std::string out;
        for (size_t i = 0; i < list.size() && i < 8; ++i)
            out += " [" + std::to_string(std::get<0>(list[i])) + " " + std::get<1>(list[i]) + " " +
                   std::get<2>(list[i]) + "-" + std::get<3>(list[i]) + "]";
        return out;
    };
    EXPECT_TRUE(missing.empty()) << missing.size() << " calls Box2D's sensors make and the engine does not:"
                                 << show(missing);
    EXPECT_TRUE(extra.empty()) << extra.size() << " calls the engine makes and Box2D's sensors do not:"
                               << show(extra);
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](const Event& e) { return std::get<1>(e) == "Enter"; }),
              10)
        << "the field makes too few pairs to tell anything";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PhysicsSensorTest,
    ::testing::Values(FieldCase{"CirclesOfEveryKind", 30, 8, 3, false, 0, 0, false, 11},
                      FieldCase{"TurnedBoxesCapsulesAndChildren", 30, 8, 3, false, 0, 0, true, 12},
                      FieldCase{"CrowdWithLargeRanges", 80, 14, 5, true, 0, 0, true, 13},
                      FieldCase{"Teleports", 40, 10, 4, true, 7, 0, true, 14},
                      FieldCase{"LayerChanges", 40, 10, 3, false, 0, 50, true, 15},
                      FieldCase{"FastAcrossAWideField", 60, 60, 60, true, 11, 80, true, 16}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
