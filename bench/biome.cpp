// A frame of the first biome as shipped, with the player on its first floor: every floor of the
// biome is in the scene, and the activation areas keep all but the player's floor asleep.
// BM_BiomeFrame/asleep is the game as it plays; BM_BiomeFrame/awake wakes every rock, enemy,
// spawner and chest of every floor first (what the scene would cost without its activation areas).
// The ratio awake / asleep says what the areas save. Each case prints its goal for a frame
// (50 µs asleep, 150 µs awake), the measured frame and their ratio (1 or less meets the goal),
// and how many components the Update pass lists.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "biome_world.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "world/ActiveAndDeactiveObjects.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<uv::World> LoadBiome(bool wakeEverything)
{
    auto world = NewBiomeWorld();
    for (int i = 0; i < 5; ++i) world->Step(kFrame);
    if (wakeEverything) {
        for (ActiveAndDeactiveObjects* area : world->FindAll<ActiveAndDeactiveObjects>(true)) {
            area->isActive = false;  // no longer put to sleep when the player is away
            if (uv::Object* held = area->object.Get()) held->SetActive(true);
        }
        for (int i = 0; i < 5; ++i) world->Step(kFrame);
    }
    return world;
}

void BM_BiomeFrame(benchmark::State& state)
{
    uv::log::Capture quiet;  // the floor entry and enemy logs
    const bool awake = state.range(0) != 0;
    auto world = LoadBiome(awake);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) world->Step(kFrame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double frameUs = state.iterations() > 0 ? seconds * 1e6 / static_cast<double>(state.iterations()) : 0;
    const double goalUs = awake ? 150 : 50;
    state.counters["frame_us"] = frameUs;
    state.counters["goal_us"] = goalUs;
    state.counters["ratio"] = frameUs / goalUs;
    state.counters["updates_listed"] = static_cast<double>(world->PassListed(uv::Pass::Update));
    state.SetLabel(awake ? "awake" : "asleep");
}
BENCHMARK(BM_BiomeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
