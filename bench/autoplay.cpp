// How fast the autoplay bot plays: the headless game with the bot in the first biome (seed 5, the
// first of the seeds whose lines the bot must keep), for a fixed stretch of simulated time. The
// figure is simulated seconds per second of wall time, against the goal of 200. The start (the
// scene's build) is left out; the bot's own lines go to /dev/null.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/core/log.h"

namespace {

constexpr double kSimulatedSeconds = 120;
constexpr double kGoal = 200;  // simulated seconds per second

/// Sends stdout to /dev/null while it lives.
class QuietOutput {
public:
    QuietOutput()
    {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        if (std::FILE* null = std::fopen("/dev/null", "w")) {
            ::dup2(::fileno(null), STDOUT_FILENO);
            std::fclose(null);
        }
    }
    ~QuietOutput()
    {
        std::fflush(stdout);
        if (saved_ >= 0) {
            ::dup2(saved_, STDOUT_FILENO);
            ::close(saved_);
        }
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int saved_ = -1;
};

void BM_Autoplay(benchmark::State& state)
{
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("undervein-bench-autoplay-" + std::to_string(::getpid()));
    double wall = 0;
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        Options options;
        options.headless = true;
        options.autoplay = true;
        options.scene = "Biome_1";
        options.seed = 5;
        options.seconds = kSimulatedSeconds;
        options.noRecord = true;
        options.dataDir = data.string();
        options.contentDir = UV_SOURCE_DIR "/content";
        Game game(options);
        if (!game.Start()) {
            state.SkipWithError(game.Error().c_str());
            break;
        }
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        {
            QuietOutput quiet;
            game.RunHeadless();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += game.World().time().unscaledTime;
    }
    std::filesystem::remove_all(data);
    const double rate = wall > 0 ? simulated / wall : 0;
    state.counters["sim_s_per_s"] = rate;
    state.counters["goal_min"] = kGoal;  // a floor: the bot must play at least this fast
    state.counters["ratio"] = rate > 0 ? kGoal / rate : 1e9;  // 1 or less meets the goal, as for every benchmark
}
BENCHMARK(BM_Autoplay)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
