// The frame step of a mine floor next to Box2D stepping the same bodies alone.
//
// The floor is built as the game builds one:
//   - the walls: one tile-layer object carrying 24 merged rectangles (static box colliders, the
//     Walls layer), four round the floor and 20 blocks inside;
//   - the player: a dynamic body (layer PlayerCollider) with its item magnet, hit box and the two
//     large Sensing boxes (active area, spawn limit) on children;
//   - enemies as the enemy template makes them: a root object, a dynamic body below it (linear drag
//     4, fixed rotation, 1 kg) with the solid hit box (a 0.7 capsule, Enemies) and three range
//     sensors: aggro (4 units) and attack (1.6) on the Areas layer, which meets every layer, and
//     the despawn circle (0.4, Default);
//   - bullets: kinematic bodies with a 0.12 trigger circle (Bullets) flying at 6 units per second;
//     after 6 units (the turret shot's range) a bullet starts again somewhere else;
//   - rocks: static bodies (Ores) with their collision circle on a child; dropped items (static
//     triggers, Items).
// Every body follows the same course rule in both worlds: enemies and the player steer a new way
// every second, bullets fly straight. The engine's frame runs one fixed step (0.02 s) with every
// component's FixedUpdate and every trigger call; Box2D alone runs the same rule and b2World::Step
// on the same bodies and fixtures with the same layer matrix.
//
// Three floors: busy (100 enemies, 500 bullets, 200 rocks), heavy (300 / 2,000 / 500) and extreme
// (1,000 / 5,000 / 1,000). BM_Floor/<size> prints for each floor engine_us, box2d_us, their ratio
// and the goal: ratio <= 1 on busy and heavy; on extreme the goal is engine_ms <= 16.7 and `ratio`
// there is engine_ms / 16.7.
//
// Instruction counts: BM_Count/<size> runs a fixed number of paired frames; under callgrind the
// inclusive cost of EngineFloor::Frame and Box2DFloor::Frame gives both counts:
//   valgrind --tool=callgrind --callgrind-out-file=/tmp/cg.out bench_physics
//       --benchmark_filter=BM_Count/busy  (one command)
//   callgrind_annotate --inclusive=yes /tmp/cg.out | grep -E 'EngineFloor::Frame|Box2DFloor::Frame'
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
constexpr int kWarmFrames = 100;
constexpr int kCourseSteps = 50;     // a new heading every second
constexpr int kBulletLifeSteps = 50;  // 6 units at 6 units per second
constexpr float kBulletSpeed = 6.0f;
constexpr float kFrameGoalMs = 16.7f;

struct FloorSize {
    int enemies;
    int bullets;
    int rocks;
    int items;
    float half;  // half the side of the floor, units
};
constexpr FloorSize kBusy{100, 500, 200, 20, 20};
constexpr FloorSize kHeavy{300, 2000, 500, 50, 34};
constexpr FloorSize kExtreme{1000, 5000, 1000, 100, 62};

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

uv::Vec2 PlaceOf(const FloorSize& f, int i, uint32_t round = 0)
{
    float r = f.half - 2;
    auto u = static_cast<uint32_t>(i);
    return {Noise(u, 1 + round * 7) * r, Noise(u, 2 + round * 7) * r};
}

/// The course rule shared by both worlds.
uv::Vec2 CourseOf(Kind kind, int i, long step)
{
    auto period = static_cast<uint32_t>(step / kCourseSteps);
    float speed = kind == Kind::Player ? 4.0f : 2.0f;
    if (kind == Kind::Bullet) {
        period = static_cast<uint32_t>((step + i) / kBulletLifeSteps);
        speed = kBulletSpeed;
    }
    auto u = static_cast<uint32_t>(i);
    uv::Vec2 d{Noise(u, period + 10), Noise(u, period + 20)};
    return d.Normalized() * speed;
}

/// A bullet that flew its range starts again: where (or none on the other steps).
bool BulletRestart(const FloorSize& f, int i, long step, uv::Vec2& at)
{
    if ((step + i) % kBulletLifeSteps != 0) return false;
    at = PlaceOf(f, i, static_cast<uint32_t>((step + i) / kBulletLifeSteps) + 1);
    return true;
}

/// The merged wall rectangles of the floor's tile layer: centre and size.
struct WallRect {
    uv::Vec2 center;
    uv::Vec2 size;
};
std::vector<WallRect> WallsOf(const FloorSize& f)
{
    float h = f.half;
    std::vector<WallRect> out{{{0, h}, {2 * h + 1, 1}},
                              {{0, -h}, {2 * h + 1, 1}},
                              {{h, 0}, {1, 2 * h - 1}},
                              {{-h, 0}, {1, 2 * h - 1}}};
    for (int i = 0; i < 20; ++i) {
        auto u = static_cast<uint32_t>(5000 + i);
        uv::Vec2 size{std::round(2 + 2 * (Noise(u, 3) + 1)), std::round(1 + (Noise(u, 4) + 1))};
        if (i % 2 == 1) size = {size.y, size.x};
        out.push_back({{std::round(Noise(u, 1) * (h - 4)), std::round(Noise(u, 2) * (h - 4))}, size});
    }
    return out;
}

// ---- The engine's floor ------------------------------------------------------------------------

/// Counts the trigger calls an object hears, and folds each into a digest of every call in order
/// (to compare the calls of two builds: the same calls in the same order give the same digest).
class Listener : public uv::Component {
public:
    int calls = 0;
    static inline uint32_t digest = 0;
    /// The same calls folded so that their order within a step does not count: equal sets of
    /// (step, call, receiver, other) give equal values.
    static inline uint64_t callSet = 0;
    /// The engine floor's frame now (one fixed step each).
    static inline uint64_t frame = 0;
    void OnTriggerEnter(uv::Collider& other) override { Note(1, other); }
    void OnTriggerStay(uv::Collider& other) override { Note(2, other); }
    void OnTriggerExit(uv::Collider& other) override { Note(3, other); }

private:
    void Note(uint32_t what, const uv::Collider& other)
    {
        ++calls;
        digest = (digest ^ what ^ (Id().index << 2) ^ (other.Id().index << 16)) * 16777619u;
        uint64_t h = (frame << 40) ^ (uint64_t{what} << 36) ^ (uint64_t{Id().index} << 18) ^ other.Id().index;
        h ^= h >> 31;
        h *= 0x9E3779B97F4A7C15ull;
        callSet += h ^ (h >> 29);
    }
};

/// Steers a body by the course rule, as the nav agent and the bullets do.
class Mover : public Listener {
public:
    Mover(const FloorSize& floor, Kind kind, int index) : floor_(floor), kind_(kind), index_(index) {}

    void FixedUpdate() override
    {
        long step = std::lround(GetObject().GetWorld().time().fixedTime / kStep);
        auto* rb = GetComponent<uv::Rigidbody>();
        if (kind_ == Kind::Bullet) {
            uv::Vec2 at;
            if (BulletRestart(floor_, index_, step, at)) {
                GetObject().SetPosition(at);
                rb->SetVelocity(CourseOf(kind_, index_, step));
            }
            return;
        }
        rb->SetVelocity(CourseOf(kind_, index_, step));
    }

private:
    FloorSize floor_;
    Kind kind_;
    int index_;
};

struct EngineFloor {
    explicit EngineFloor(const FloorSize& f) : floor(f)
    {
        uv::log::SetQuiet(true);
        uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
        uv::resources::Clear();
        world = std::make_unique<uv::World>();
        uv::Object* walls = Make("Walls", {0, 0}, Layer("Walls"));
        for (const WallRect& r : WallsOf(f)) {
            auto* box = walls->AddComponent<uv::BoxCollider>();
            box->SetSize(r.size);
            box->SetOffset(r.center);
        }
        MakePlayer();
        for (int i = 1; i <= f.enemies; ++i) MakeEnemy(i);
        for (int i = 0; i < f.bullets; ++i) MakeBullet(100000 + i);
        for (int i = 0; i < f.rocks; ++i) {
            uv::Object* rock = Make("Rock", PlaceOf(f, 200000 + i), Layer("Ores"));
            rock->AddComponent<uv::Rigidbody>()->SetType(uv::BodyType::Static);
            rock->AddComponent<Listener>();
            uv::Object* collision = Child(rock, "Collision", {0, -0.1f}, Layer("Ores"));
            collision->AddComponent<uv::CircleCollider>()->SetRadius(0.4f);
        }
        for (int i = 0; i < f.items; ++i) {
            uv::Object* item = Make("Item", PlaceOf(f, 300000 + i), Layer("Items"));
            auto* c = item->AddComponent<uv::CircleCollider>();
            c->SetRadius(0.3f);
            c->SetTrigger(true);
            item->AddComponent<Listener>();
        }
    }
    ~EngineFloor()
    {
        world.reset();
        uv::resources::Clear();
    }
    static int Layer(const char* name) { return uv::Physics::NameToLayer(name); }
    uv::Object* Make(const char* name, uv::Vec2 at, int layer)
    {
        uv::Object* o = world->CreateObject(name);
        o->SetPosition(at);
        o->SetLayer(layer);
        return o;
    }
    uv::Object* Child(uv::Object* parent, const char* name, uv::Vec2 at, int layer)
    {
        uv::Object* o = world->CreateObject(name);
        o->SetParent(parent, false);
        o->SetLocalPosition(at);
        o->SetLayer(layer);
        return o;
    }
    static void Trigger(uv::Object* o, float radius)
    {
        auto* c = o->AddComponent<uv::CircleCollider>();
        c->SetRadius(radius);
        c->SetTrigger(true);
        o->AddComponent<Listener>();
    }
    static void TriggerBox(uv::Object* o, uv::Vec2 size)
    {
        auto* c = o->AddComponent<uv::BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(true);
        o->AddComponent<Listener>();
    }
    uv::Rigidbody* Body(uv::Object* o, Kind kind, int i)
    {
        auto* rb = o->AddComponent<uv::Rigidbody>();
        rb->SetFixedRotation(true);
        rb->SetVelocity(CourseOf(kind, i, 0));
        o->AddComponent<Mover>(floor, kind, i);
        return rb;
    }
    void MakePlayer()
    {
        uv::Object* p = Make("Player", PlaceOf(floor, 0), Layer("PlayerCollider"));
        Body(p, Kind::Player, 0);
        auto* c = p->AddComponent<uv::CircleCollider>();
        c->SetRadius(0.3f);
        c->SetOffset({0, -0.2f});
        Trigger(Child(p, "ItemMagnet", {}, Layer("ItemMagnet")), 1.6f);
        TriggerBox(Child(p, "ActiveArea", {}, Layer("Sensing")), {70, 46});
        TriggerBox(Child(p, "SpawnLimit", {}, Layer("Sensing")), {32, 19});
        TriggerBox(Child(p, "HitBox", {}, Layer("PlayerHitbox")), {0.6f, 0.8f});
    }
    void MakeEnemy(int i)
    {
        uv::Object* root = Make("Enemy", PlaceOf(floor, i), 0);
        root->AddComponent<Listener>();
        uv::Object* body = Child(root, "EnemyObject", {}, 0);
        Body(body, Kind::Enemy, i)->SetLinearDrag(4);
        uv::Object* hit = Child(body, "HitBox", {}, Layer("Enemies"));
        hit->AddComponent<uv::CapsuleCollider>()->SetSize({0.7f, 0.7f});
        hit->AddComponent<Listener>();
        Trigger(Child(body, "AggroRange", {}, Layer("Areas")), 4.0f);
        Trigger(Child(body, "AttackRange", {}, Layer("Areas")), 1.6f);
        Trigger(Child(body, "Despawn", {}, 0), 0.4f);
    }
    void MakeBullet(int i)
    {
        uv::Object* b = Make("Bullet", PlaceOf(floor, i), Layer("Bullets"));
        Body(b, Kind::Bullet, i)->SetType(uv::BodyType::Kinematic);
        auto* c = b->AddComponent<uv::CircleCollider>();
        c->SetRadius(0.12f);
        c->SetTrigger(true);
    }
    [[gnu::noinline]] void Frame()
    {
        ++Listener::frame;
        world->Step(kStep);
    }

    FloorSize floor;
    std::unique_ptr<uv::World> world;
};

// ---- The same floor in Box2D alone -------------------------------------------------------------

class LayerFilter final : public b2ContactFilter {
public:
    std::array<uint32_t, 32> masks{};
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        auto la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
        return ((masks[la] >> lb) & 1u) != 0;
    }
};

struct Box2DFloor {
    /// Takes the layer matrix from a live engine floor, so both worlds meet the same pairs.
    explicit Box2DFloor(const FloorSize& f) : floor(f), world(b2Vec2(0, -9.81f))
    {
        for (int a = 0; a < 32; ++a) {
            for (int b = 0; b < 32; ++b) {
                if (uv::Physics::GetLayerCollision(a, b)) filter.masks[static_cast<size_t>(a)] |= 1u << b;
            }
        }
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(false);
        for (const WallRect& r : WallsOf(f)) {
            b2PolygonShape box;
            box.SetAsBox(r.size.x / 2, r.size.y / 2, {r.center.x, r.center.y}, 0);
            Static({0, 0}, box, Layer("Walls"), false);
        }
        MakePlayer();
        for (int i = 1; i <= f.enemies; ++i) MakeEnemy(i);
        for (int i = 0; i < f.bullets; ++i) MakeBullet(100000 + i);
        for (int i = 0; i < f.rocks; ++i) {
            b2BodyDef def;
            uv::Vec2 at = PlaceOf(f, 200000 + i);
            def.position = {at.x, at.y};
            b2CircleShape circle;
            circle.m_p = {0, -0.1f};
            circle.m_radius = 0.4f;
            Fixture(world.CreateBody(&def), circle, Layer("Ores"), false);
        }
        for (int i = 0; i < f.items; ++i) {
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            Static(PlaceOf(f, 300000 + i), circle, Layer("Items"), true);
        }
    }
    static int Layer(const char* name) { return uv::Physics::NameToLayer(name); }
    static void Fixture(b2Body* body, const b2Shape& shape, int layer, bool sensor)
    {
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = sensor;
        fd.density = sensor ? 0.0f : 1.0f;
        fd.friction = 0.4f;
        fd.userData.pointer = static_cast<uintptr_t>(layer);
        body->CreateFixture(&fd);
    }
    static void Circle(b2Body* body, float radius, int layer, bool sensor, uv::Vec2 at = {})
    {
        b2CircleShape circle;
        circle.m_p = {at.x, at.y};
        circle.m_radius = radius;
        Fixture(body, circle, layer, sensor);
    }
    static void Box(b2Body* body, uv::Vec2 size, int layer)
    {
        b2PolygonShape box;
        box.SetAsBox(size.x / 2, size.y / 2);
        Fixture(body, box, layer, true);
    }
    void Static(uv::Vec2 at, const b2Shape& shape, int layer, bool sensor)
    {
        b2BodyDef def;
        def.position = {at.x, at.y};
        Fixture(world.CreateBody(&def), shape, layer, sensor);
    }
    b2Body* Body(Kind kind, int i, b2BodyType type, float drag)
    {
        b2BodyDef def;
        def.type = type;
        uv::Vec2 p = PlaceOf(floor, i), v = CourseOf(kind, i, 0);
        def.position = {p.x, p.y};
        def.linearVelocity = {v.x, v.y};
        def.fixedRotation = true;
        def.gravityScale = 0;
        def.linearDamping = drag;
        b2Body* b = world.CreateBody(&def);
        bodies.push_back({b, kind, i});
        return b;
    }
    /// The engine gives every dynamic body its Rigidbody's mass (1 kg), whatever its fixtures.
    static void OneKilogram(b2Body* b)
    {
        b2MassData md;
        b->GetMassData(&md);
        float scale = md.mass > 0 ? 1.0f / md.mass : 1.0f;
        md.mass = 1;
        md.I *= scale;
        b->SetMassData(&md);
    }
    void MakePlayer()
    {
        b2Body* b = Body(Kind::Player, 0, b2_dynamicBody, 0);
        Circle(b, 0.3f, Layer("PlayerCollider"), false, {0, -0.2f});
        Circle(b, 1.6f, Layer("ItemMagnet"), true);
        Box(b, {70, 46}, Layer("Sensing"));
        Box(b, {32, 19}, Layer("Sensing"));
        Box(b, {0.6f, 0.8f}, Layer("PlayerHitbox"));
        OneKilogram(b);
    }
    void MakeEnemy(int i)
    {
        b2Body* b = Body(Kind::Enemy, i, b2_dynamicBody, 4);
        Circle(b, 0.35f, Layer("Enemies"), false);  // a capsule no longer than wide is a circle
        Circle(b, 4.0f, Layer("Areas"), true);
        Circle(b, 1.6f, Layer("Areas"), true);
        Circle(b, 0.4f, 0, true);
        OneKilogram(b);
    }
    void MakeBullet(int i)
    {
        b2Body* b = Body(Kind::Bullet, i, b2_kinematicBody, 0);
        Circle(b, 0.12f, Layer("Bullets"), true);
    }
    [[gnu::noinline]] void Frame()
    {
        ++step;
        for (const Entry& e : bodies) {
            if (e.kind == Kind::Bullet) {
                uv::Vec2 at;
                if (BulletRestart(floor, e.index, step, at)) {
                    e.body->SetTransform({at.x, at.y}, 0);
                    uv::Vec2 v = CourseOf(e.kind, e.index, step);
                    e.body->SetLinearVelocity({v.x, v.y});
                }
                continue;
            }
            uv::Vec2 v = CourseOf(e.kind, e.index, step);
            e.body->SetLinearVelocity({v.x, v.y});
        }
        world.Step(kStep, 8, 3);
    }

    struct Entry {
        b2Body* body;
        Kind kind;
        int index;
    };
    FloorSize floor;
    LayerFilter filter;
    b2World world;
    std::vector<Entry> bodies;
    long step = 0;
};

int TriggerCalls(const EngineFloor& engine)
{
    int calls = 0;
    for (Listener* l : engine.world->FindAll<Listener>()) calls += l->calls;
    return calls;
}

void BM_Floor(benchmark::State& state, FloorSize size)
{
    EngineFloor engine(size);
    Box2DFloor box2d(size);
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.Frame();
        box2d.Frame();
    }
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
    double engineMs = engineSeconds / n * 1e3;
    state.counters["engine_us"] = engineMs * 1e3;
    state.counters["box2d_us"] = box2dSeconds / n * 1e6;
    if (size.enemies >= kExtreme.enemies) {
        state.counters["engine_ms"] = engineMs;
        state.counters["goal_ms"] = kFrameGoalMs;
        state.counters["ratio"] = engineMs / kFrameGoalMs;
    } else {
        state.counters["ratio"] = box2dSeconds > 0 ? engineSeconds / box2dSeconds : 0;
        state.counters["goal"] = 1.0;
    }
    state.counters["trigger_calls_per_frame"] = TriggerCalls(engine) / (n + kWarmFrames);
}
BENCHMARK_CAPTURE(BM_Floor, busy, kBusy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Floor, heavy, kHeavy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Floor, extreme, kExtreme)->Unit(benchmark::kMillisecond)->MinTime(4.0);

/// A fixed number of paired frames for instruction counts under callgrind (see the top).
void BM_Count(benchmark::State& state, FloorSize size)
{
    Listener::digest = 0;
    Listener::callSet = 0;
    Listener::frame = 0;
    EngineFloor engine(size);
    Box2DFloor box2d(size);
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.Frame();
        box2d.Frame();
    }
    for (auto _ : state) {
        engine.Frame();
        box2d.Frame();
    }
    state.counters["frames_each"] = static_cast<double>(state.iterations() + kWarmFrames);
    state.counters["trigger_calls"] = TriggerCalls(engine);
    state.counters["call_digest"] = Listener::digest;
    // A double holds 53 bits: the low 48 of the set, enough to tell two builds apart.
    state.counters["call_set"] = static_cast<double>(Listener::callSet & 0xFFFFFFFFFFFFull);
}
BENCHMARK_CAPTURE(BM_Count, busy, kBusy)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(BM_Count, heavy, kHeavy)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
