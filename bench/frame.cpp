// One frame of a scene with many objects: the engine's own per-frame cost (component passes,
// routines, deferred destroys) without any backend work.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"

namespace {

// The load each benchmark object carries: a per-frame move, a fixed-step decay and a routine that
// never ends, resuming about every 15 frames at 60 frames per second.
class Wanderer : public uv::Component {
public:
    float phase = 0;

protected:
    void Start() override { StartRoutine(Blink()); }
    void Update() override
    {
        phase += GetObject().GetWorld().time().deltaTime;
        GetObject().SetLocalPosition({phase, -phase});
    }
    // The decay grows with phase while Update adds elapsed time, so phase levels off however long
    // the run: with 0.02 s fixed steps, near 20, where 50 steps lose about 1 per second.
    void FixedUpdate() override { phase *= 0.999f; }

private:
    uv::Routine Blink()
    {
        while (true) co_await uv::WaitForSeconds{0.25f};
    }
};

void BM_FrameOfManyObjects(benchmark::State& state)
{
    auto world = std::make_unique<uv::World>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        uv::Object* parent = world->CreateObject("Enemy");
        parent->AddComponent<Wanderer>();
        uv::Object* child = world->CreateObject("Hitbox");
        child->SetParent(parent);
        child->AddComponent<Wanderer>();
    }
    // Untimed, so first-frame work stays out of the figures.
    world->Step(1.0f / 60.0f);
    for (auto _ : state) {
        world->Step(1.0f / 60.0f);
    }
    // Parent and child both count: Arg(500) steps 1000 objects.
    state.SetItemsProcessed(state.iterations() * count * 2);
    state.counters["objects"] = count * 2;
}
BENCHMARK(BM_FrameOfManyObjects)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SpawnAndDestroy(benchmark::State& state)
{
    auto world = std::make_unique<uv::World>();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) world->CreateObject("Bullet")->AddComponent<Wanderer>();
        // Destruction is deferred, so the Step below belongs to the measured cost and keeps
        // bullets from piling up across iterations.
        for (uv::Object* o : world->Roots(world->ActiveScene())) world->Destroy(o);
        world->Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SpawnAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
