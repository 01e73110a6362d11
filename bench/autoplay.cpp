// How fast the autoplay bot plays: the headless game with the bot in the first biome (seed 5, the
// first of the seeds whose lines the bot must keep), for a fixed stretch of simulated time. The
// figure is simulated seconds per second of wall time, against the goal of 200. The start (the
// scene's build) is left out; the bot's own lines go to /dev/null.
//
// Each iteration is one whole run of the same game (the same seed plays the same frames), timed
// on its own. Other work on the machine only ever slows a run down, so the goal figure is the
// fastest of the runs: what a run costs when it has a core to itself. The median and the slowest
// run are reported beside it, so a loaded machine still shows, and so is the fastest run by the
// processor time the process spent on it (all its threads), which waiting for a core leaves out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/core/log.h"

namespace {

double ProcessSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
    std::vector<double> rates;     // simulated seconds per second of each run
    std::vector<double> cpuRates;  // simulated seconds per second of processor time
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
        const double cpuBegin = ProcessSeconds();
        {
            QuietOutput quiet;
            game.RunHeadless();
        }
        const double cpu = ProcessSeconds() - cpuBegin;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        const double simulated = game.World().time().unscaledTime;
        if (wall > 0) rates.push_back(simulated / wall);
        if (cpu > 0) cpuRates.push_back(simulated / cpu);
    }
    std::filesystem::remove_all(data);
    std::sort(rates.begin(), rates.end());
    const double best = rates.empty() ? 0 : rates.back();
    state.counters["sim_s_per_s"] = best;  // the fastest run: the goal figure
    state.counters["sim_s_per_s_median"] = rates.empty() ? 0 : rates[rates.size() / 2];
    state.counters["sim_s_per_s_slowest"] = rates.empty() ? 0 : rates.front();
    state.counters["sim_s_per_cpu_s"] = cpuRates.empty() ? 0 : *std::max_element(cpuRates.begin(), cpuRates.end());
    state.counters["goal_min"] = kGoal;  // a floor: the bot must play at least this fast
    state.counters["ratio"] = best > 0 ? kGoal / best : 1e9;  // 1 or less meets the goal, as for every benchmark
}
BENCHMARK(BM_Autoplay)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
