// A frame of the first biome as shipped, with the player on its first floor: every floor of the
// biome is in the scene, and the activation areas keep all but the player's floor asleep.
// BM_BiomeFrame/asleep is the game as it plays; BM_BiomeFrame/awake wakes every rock, enemy,
// spawner and chest of every floor first (what the scene would cost without its activation areas).
// The ratio awake / asleep is the figure to watch: it says what the areas save.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "world/ActiveAndDeactiveObjects.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<uv::World> LoadBiome(bool wakeEverything)
{
    uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
    uv::resources::Clear();
    uv::Random::Seed(7);
    auto world = std::make_unique<uv::World>();
    const uv::SceneId scene = world->CreateScene("Biome_1", 8);
    world->SetActiveScene(scene);
    uv::BuildScene(*world, "Biome_1", scene);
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
    auto world = LoadBiome(state.range(0) != 0);
    for (auto _ : state) world->Step(kFrame);
    state.SetLabel(state.range(0) != 0 ? "awake" : "asleep");
}
BENCHMARK(BM_BiomeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
