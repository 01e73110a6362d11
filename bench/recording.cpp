// What recording a run costs per frame, against a frame of the first biome as shipped. Every frame
// gets a stick move (the bot's busiest input: one recorded line each frame; the moves stay inside
// the dead zone, so the player stands and every frame costs the same), recorded or not:
//   BM_BiomeFrame/plain       a frame of Biome_1 with the move, nothing recorded
//   BM_BiomeFrame/recorded    the same frame with the run's recorder attached
//   BM_QueueMove/plain        the move queued for the input system, nothing recorded
//   BM_QueueMove/recorded     the same with the recorder: the frame delta checked and the move's
//                             line written into its buffer (and the file when it fills)
// The recorder's cost per frame is QueueMove/recorded - QueueMove/plain; over BiomeFrame/plain it
// is the share of a frame that recording costs (under 1 % is the aim). BiomeFrame/recorded against
// /plain says the same, within the biome's own noise.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "biome_world.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "replay/RunRecorder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPad = 7;

std::filesystem::path RecordingPath()
{
    return std::filesystem::temp_directory_path() / ("undervein-bench-" + std::to_string(::getpid()) + ".uvreplay");
}

std::unique_ptr<uv::World> LoadBiome()
{
    auto world = NewBiomeWorld();
    uv::input::InjectGamepadAdded(*world, kPad);
    for (int i = 0; i < 5; ++i) world->Step(kFrame);
    return world;
}

/// A stick position that differs from the last one, so every frame has an input to record, and
/// stays inside the pad's dead zone (0.125), so the player does not walk off.
uv::Vec2 Wiggle(long i) { return {(i % 2 == 0) ? 0.05f : 0.06f, 0.0f}; }

void BM_BiomeFrame(benchmark::State& state)
{
    uv::log::Capture quiet;
    auto world = LoadBiome();
    RunRecorder recorder;
    const bool recorded = state.range(0) != 0;
    if (recorded) {
        std::string error;
        if (!recorder.Open(RecordingPath(), ReplayHeader{}, error)) state.SkipWithError(error.c_str());
        recorder.Attach(*world);
    }
    long i = 0;
    for (auto _ : state) {
        uv::input::InjectStick(*world, uv::input::GamepadStick::Left, Wiggle(i++), kPad);
        if (recorded) recorder.BeforeStep(world->time().frameCount + 1, kFrame);
        world->Step(kFrame);
    }
    if (recorded) {
        recorder.Detach(*world);
        recorder.Finish(world->time().frameCount);
        std::filesystem::remove(RecordingPath());
    }
    state.SetLabel(recorded ? "recorded" : "plain");
}
BENCHMARK(BM_BiomeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_QueueMove(benchmark::State& state)
{
    uv::World world;
    RunRecorder recorder;
    const bool recorded = state.range(0) != 0;
    if (recorded) {
        std::string error;
        if (!recorder.Open(RecordingPath(), ReplayHeader{}, error)) state.SkipWithError(error.c_str());
        recorder.Attach(world);
    }
    uv::input::RecordedEvent move;
    move.op = 1;
    move.layout = 2;
    move.source = 1;
    move.count = 2;
    move.id = kPad;
    long i = 0;
    for (auto _ : state) {
        if (recorded) recorder.BeforeStep(i, kFrame);
        move.v[0] = Wiggle(i++).x;
        uv::input::QueueRecorded(world, move);  // as InjectStick queues it, through the recorder
        if (i % 4096 == 0) world.Step(kFrame);   // drains the queue now and then (in both)
    }
    if (recorded) {
        recorder.Detach(world);
        recorder.Finish(i);
        std::filesystem::remove(RecordingPath());
    }
    state.SetLabel(recorded ? "recorded" : "plain");
}
BENCHMARK(BM_QueueMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
