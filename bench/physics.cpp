// The frame step of a busy room next to Box2D stepping the same bodies alone.
//
// The room: 40 x 40 units with four walls, a player with an item-magnet sensor, 200 enemies each
// with a range sensor that only meets the player, 100 trigger bullets crossing the room, 50 ore
// rocks and 20 dropped items (static triggers). Every body changes course every second by the same
// rule in both worlds. The engine's frame runs one fixed step (0.02 s) with its calls to every
// component and the trigger calls; Box2D alone runs the same rule and b2World::Step.
// BM_BusyRoom reports both times of one run and their ratio (engine / Box2D).
#include "platform/physics/physics.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kHalfRoom = 19.0f;
constexpr int kEnemies = 200;
constexpr int kBullets = 100;
constexpr int kRocks = 50;
constexpr int kItems = 20;
constexpr int kRangeLayer = 23;  // enemy range sensors: they only meet the player's hit box

enum class Kind { Player, Enemy, Bullet };

/// A deterministic number in [-1, 1] from two integers.
float Noise(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

uv::Vec2 StartOf(int i)
{
    return {Noise(static_cast<uint32_t>(i), 1) * 17, Noise(static_cast<uint32_t>(i), 2) * 17};
}

/// The course rule shared by both worlds: a new velocity every 50 steps; bullets fly straight.
uv::Vec2 CourseOf(Kind kind, int i, long step)
{
    auto period = static_cast<uint32_t>(step / 50);
    float speed = kind == Kind::Bullet ? 8.0f : (kind == Kind::Player ? 4.0f : 2.0f);
    if (kind == Kind::Bullet) period = 0;
    uv::Vec2 d{Noise(static_cast<uint32_t>(i), period + 10), Noise(static_cast<uint32_t>(i), period + 20)};
    return d.Normalized() * speed;
}

/// Bullets that leave the room come back on the other side.
bool Wrap(uv::Vec2& p)
{
    bool moved = false;
    if (p.x > kHalfRoom || p.x < -kHalfRoom) {
        p.x = -p.x * 0.95f;
        moved = true;
    }
    if (p.y > kHalfRoom || p.y < -kHalfRoom) {
        p.y = -p.y * 0.95f;
        moved = true;
    }
    return moved;
}

// ---- The engine's room -------------------------------------------------------------------------

class Mover : public uv::Component {
public:
    Mover(Kind kind, int index) : kind_(kind), index_(index) {}
    int calls = 0;

    void FixedUpdate() override
    {
        long step = std::lround(GetObject().GetWorld().time().fixedTime / kStep);
        auto* rb = GetComponent<uv::Rigidbody>();
        if (kind_ == Kind::Bullet) {
            uv::Vec2 p = GetObject().Position();
            if (Wrap(p)) GetObject().SetPosition(p);
            if (step % 50 == 1) rb->SetVelocity(CourseOf(kind_, index_, step));
            return;
        }
        if (step % 50 == 1) rb->SetVelocity(CourseOf(kind_, index_, step));
    }
    void OnTriggerEnter(uv::Collider&) override { ++calls; }
    void OnTriggerStay(uv::Collider&) override { ++calls; }
    void OnTriggerExit(uv::Collider&) override { ++calls; }

private:
    Kind kind_;
    int index_;
};

struct EngineRoom {
    EngineRoom()
    {
        uv::log::SetQuiet(true);
        uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
        uv::resources::Clear();
        world = std::make_unique<uv::World>();
        for (int l = 0; l < uv::kLayerCount; ++l) {
            uv::Physics::SetLayerCollision(kRangeLayer, l, l == uv::Physics::NameToLayer("PlayerHitbox"));
        }
        const int walls = uv::Physics::NameToLayer("Walls");
        const std::array<uv::Vec2, 4> wallAt{{{0, 20}, {0, -20}, {20, 0}, {-20, 0}}};
        for (uv::Vec2 at : wallAt) {
            uv::Object* w = Make("Wall", at, walls);
            w->AddComponent<uv::BoxCollider>()->SetSize(at.x == 0 ? uv::Vec2{42, 1} : uv::Vec2{1, 42});
        }
        Body(Kind::Player, 0, uv::Physics::NameToLayer("PlayerHitbox"), 0.4f, false, 3.0f,
             uv::Physics::NameToLayer("ItemMagnet"));
        for (int i = 1; i <= kEnemies; ++i)
            Body(Kind::Enemy, i, uv::Physics::NameToLayer("Enemies"), 0.4f, false, 2.5f, kRangeLayer);
        for (int i = kEnemies + 1; i <= kEnemies + kBullets; ++i)
            Body(Kind::Bullet, i, uv::Physics::NameToLayer("Bullets"), 0.1f, true, 0, 0);
        for (int i = 0; i < kRocks; ++i) {
            uv::Object* r = Make("Rock", StartOf(1000 + i), uv::Physics::NameToLayer("Ores"));
            r->AddComponent<uv::BoxCollider>()->SetSize({1, 1});
        }
        for (int i = 0; i < kItems; ++i) {
            uv::Object* it = Make("Item", StartOf(2000 + i), uv::Physics::NameToLayer("Items"));
            auto* c = it->AddComponent<uv::CircleCollider>();
            c->SetRadius(0.3f);
            c->SetTrigger(true);
        }
    }
    ~EngineRoom()
    {
        world.reset();
        uv::resources::Clear();
    }
    uv::Object* Make(const char* name, uv::Vec2 at, int layer)
    {
        uv::Object* o = world->CreateObject(name);
        o->SetPosition(at);
        o->SetLayer(layer);
        return o;
    }
    void Body(Kind kind, int i, int layer, float radius, bool trigger, float sensorRadius, int sensorLayer)
    {
        uv::Object* o = Make("Body", StartOf(i), layer);
        auto* rb = o->AddComponent<uv::Rigidbody>();
        rb->SetFixedRotation(true);
        rb->SetVelocity(CourseOf(kind, i, 0));
        auto* c = o->AddComponent<uv::CircleCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        o->AddComponent<Mover>(kind, i);
        if (sensorRadius <= 0) return;
        uv::Object* s = world->CreateObject("Range");
        s->SetParent(o, false);
        s->SetLayer(sensorLayer);
        auto* sc = s->AddComponent<uv::CircleCollider>();
        sc->SetRadius(sensorRadius);
        sc->SetTrigger(true);
    }
    void Frame() { world->Step(kStep); }

    std::unique_ptr<uv::World> world;
};

// ---- The same room in Box2D alone --------------------------------------------------------------

class LayerFilter final : public b2ContactFilter {
public:
    std::array<uint32_t, 32> masks{};
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        auto la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
        return ((masks[la] >> lb) & 1u) != 0;
    }
};

struct Box2DRoom {
    /// Takes the layer matrix from a live engine room, so both worlds meet the same pairs.
    Box2DRoom() : world(b2Vec2(0, -9.81f))
    {
        for (int a = 0; a < 32; ++a) {
            for (int b = 0; b < 32; ++b) {
                if (uv::Physics::GetLayerCollision(a, b)) filter.masks[static_cast<size_t>(a)] |= 1u << b;
            }
        }
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(false);
        const int walls = uv::Physics::NameToLayer("Walls");
        const std::array<uv::Vec2, 4> wallAt{{{0, 20}, {0, -20}, {20, 0}, {-20, 0}}};
        for (uv::Vec2 at : wallAt) {
            b2PolygonShape box;
            box.SetAsBox(at.x == 0 ? 21 : 0.5f, at.x == 0 ? 0.5f : 21);
            Static(at, &box, walls, false);
        }
        Add(Kind::Player, 0, uv::Physics::NameToLayer("PlayerHitbox"), 0.4f, false, 3.0f,
            uv::Physics::NameToLayer("ItemMagnet"));
        for (int i = 1; i <= kEnemies; ++i)
            Add(Kind::Enemy, i, uv::Physics::NameToLayer("Enemies"), 0.4f, false, 2.5f, kRangeLayer);
        for (int i = kEnemies + 1; i <= kEnemies + kBullets; ++i)
            Add(Kind::Bullet, i, uv::Physics::NameToLayer("Bullets"), 0.1f, true, 0, 0);
        for (int i = 0; i < kRocks; ++i) {
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f);
            Static(StartOf(1000 + i), &box, uv::Physics::NameToLayer("Ores"), false);
        }
        for (int i = 0; i < kItems; ++i) {
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            Static(StartOf(2000 + i), &circle, uv::Physics::NameToLayer("Items"), true);
        }
    }
    void Static(uv::Vec2 at, const b2Shape* shape, int layer, bool sensor)
    {
        b2BodyDef def;
        def.position = {at.x, at.y};
        b2FixtureDef fd;
        fd.shape = shape;
        fd.isSensor = sensor;
        fd.userData.pointer = static_cast<uintptr_t>(layer);
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    void Add(Kind kind, int i, int layer, float radius, bool trigger, float sensorRadius, int sensorLayer)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        uv::Vec2 p = StartOf(i), v = CourseOf(kind, i, 0);
        def.position = {p.x, p.y};
        def.linearVelocity = {v.x, v.y};
        def.fixedRotation = true;
        def.gravityScale = 0;
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = trigger;
        fd.density = trigger ? 0 : 1;
        fd.friction = 0.4f;
        fd.userData.pointer = static_cast<uintptr_t>(layer);
        b->CreateFixture(&fd);
        if (sensorRadius > 0) {
            b2CircleShape range;
            range.m_radius = sensorRadius;
            b2FixtureDef sd;
            sd.shape = &range;
            sd.isSensor = true;
            sd.userData.pointer = static_cast<uintptr_t>(sensorLayer);
            b->CreateFixture(&sd);
        }
        bodies.push_back({b, kind, i});
    }
    void Frame()
    {
        ++step;
        for (const Entry& e : bodies) {
            if (e.kind == Kind::Bullet) {
                uv::Vec2 p{e.body->GetPosition().x, e.body->GetPosition().y};
                if (Wrap(p)) e.body->SetTransform({p.x, p.y}, 0);
            }
            if (step % 50 == 1) {
                uv::Vec2 v = CourseOf(e.kind, e.index, step);
                e.body->SetLinearVelocity({v.x, v.y});
            }
        }
        world.Step(kStep, 8, 3);
    }

    struct Entry {
        b2Body* body;
        Kind kind;
        int index;
    };
    LayerFilter filter;
    b2World world;
    std::vector<Entry> bodies;
    long step = 0;
};

void Warm(EngineRoom& engine, Box2DRoom& box2d)
{
    for (int i = 0; i < 100; ++i) {
        engine.Frame();
        box2d.Frame();
    }
}

void BM_BusyRoom(benchmark::State& state)
{
    EngineRoom engine;
    Box2DRoom box2d;
    Warm(engine, box2d);
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, box2dSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine.Frame();
        auto t1 = Clock::now();
        box2d.Frame();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        box2dSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["box2d_ms"] = box2dSeconds / n * 1e3;
    state.counters["ratio"] = box2dSeconds > 0 ? engineSeconds / box2dSeconds : 0;
    int calls = 0;
    for (Mover* m : engine.world->FindAll<Mover>()) calls += m->calls;
    state.counters["trigger_calls_per_frame"] = calls / (n + 100);
}
BENCHMARK(BM_BusyRoom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineFrame(benchmark::State& state)
{
    EngineRoom engine;
    for (int i = 0; i < 100; ++i) engine.Frame();
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_Box2DStepAlone(benchmark::State& state)
{
    EngineRoom engine;  // for the layer matrix
    Box2DRoom box2d;
    for (int i = 0; i < 100; ++i) box2d.Frame();
    for (auto _ : state) box2d.Frame();
}
BENCHMARK(BM_Box2DStepAlone)->Unit(benchmark::kMillisecond);

}  // namespace
