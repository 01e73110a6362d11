// The game's start-up as a player meets it: the built game program started as a child, timed from
// the start of the process to its first frame. Headless: `--headless --frames 1` until the process
// has ended (its exit is counted too, so the figure is an upper bound). In a window (where a
// display exists): until the game reports the screenshot of frame 1, taken just before that frame
// is presented (the screenshot's own cost is counted too). Each run starts with a fresh data
// folder, as a first start does. The figure is the median of the runs. UNDERVEIN_STARTUP_BINARY
// names another build of the game to time (to compare with an earlier one).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kHeadlessGoalMs = 30;
constexpr double kWindowGoalMs = 250;

/// A fresh, empty data folder for one run, removed afterwards.
class DataFolder {
public:
    DataFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "undervein-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~DataFolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

/// The environment of this process with the given variables set over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const auto name = entry.substr(0, entry.find('=') + 1);
        const bool replaced =
            std::any_of(extra.begin(), extra.end(), [&](const std::string& x) { return x.rfind(name, 0) == 0; });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

const char* GameBinary()
{
    const char* other = std::getenv("UNDERVEIN_STARTUP_BINARY");
    return other != nullptr && *other != '\0' ? other : UV_GAME_BINARY;
}

/// Starts the game with `args`; its standard error goes to `errFd` (or nowhere when -1).
pid_t Spawn(std::vector<std::string> args, std::vector<std::string> env, int errFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), GameBinary());
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    pid_t pid = -1;
    if (posix_spawn(&pid, GameBinary(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Report(benchmark::State& state, const std::vector<double>& runsMs, double goalMs)
{
    const double ms = Median(runsMs);
    state.counters["startup_ms"] = ms;
    state.counters["goal_ms"] = goalMs;
    state.counters["ratio"] = ms / goalMs;
}

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_HeadlessStartup(benchmark::State& state)
{
    std::vector<double> runs;
    for (auto _ : state) {
        DataFolder data;
        auto env = EnvironmentWith({});
        const auto start = Clock::now();
        const pid_t pid = Spawn({"--headless", "--frames", "1", "--no-record", "--data-dir", data.Path()}, env, -1);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not start and end cleanly headless (is UNDERVEIN_CONTENT_DIR set?)");
            return;
        }
        runs.push_back(MsSince(start));
    }
    Report(state, runs, kHeadlessGoalMs);
}
BENCHMARK(BM_HeadlessStartup)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_WindowStartupToFirstFrame(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        state.SkipWithError("no display (DISPLAY or WAYLAND_DISPLAY): the window start-up is not measured; "
                            "run under xvfb-run -a -s '-screen 0 960x540x24' to measure it");
        return;
    }
    std::vector<double> runs;
    for (auto _ : state) {
        DataFolder data;
        const std::string shot = data.Path() + "/first-frame.png";
        auto env = EnvironmentWith({"UNDERVEIN_SCREENSHOT=" + shot, "UNDERVEIN_SCREENSHOT_FRAME=1"});
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const auto start = Clock::now();
        const pid_t pid = Spawn({"--frames", "2", "--no-record", "--data-dir", data.Path()}, env, pipeFds[1]);
        close(pipeFds[1]);
        // The game writes "screenshot of frame 1 saved to ..." once the frame is drawn.
        std::string err;
        double firstFrameMs = -1;
        char buf[4096];
        ssize_t n = 0;
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) {
            err.append(buf, static_cast<size_t>(n));
            if (firstFrameMs < 0 && err.find("screenshot of frame 1 saved") != std::string::npos)
                firstFrameMs = MsSince(start);
        }
        close(pipeFds[0]);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || firstFrameMs < 0) {
            state.SkipWithError(("the game showed no first frame: " + err).c_str());
            return;
        }
        runs.push_back(firstFrameMs);
    }
    Report(state, runs, kWindowGoalMs);
}
BENCHMARK(BM_WindowStartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
