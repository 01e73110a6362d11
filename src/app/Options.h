#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool help = false;
    /// Check every content file headless, print each problem, exit 1 when there is one.
    bool checkContent = false;
    /// Errors and warnings only (the default).
    bool quiet = false;
    /// Every developer line as well.
    bool verbose = false;
    /// The autoplay bot plays the game through an injected gamepad.
    bool autoplay = false;
    /// The monkey plays with random input and checks the game's rules every frame.
    bool monkey = false;
    /// The bot's stop rule ("runs=N", "pickaxe=T"); empty: it plays until the time ends.
    std::string botStop;
    /// A scene name or build index; empty means the start scene of scenes/index.json.
    std::string scene;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string contentDir;
    /// Where this run's recording goes; empty: Data/replays/ of the data folder (the newest five kept).
    std::string recordPath;
    /// No recording at all (also UNDERVEIN_RECORD=0 in the environment).
    bool noRecord = false;
    /// A recording to play back instead of playing.
    std::string replayPath;
    /// Print the state digest every N frames (0: never).
    long digestEvery = 0;
    /// "signal" or "exception": crash on purpose after a few frames, to try the crash report.
    std::string crashTest;
};

struct ParseResult {
    Options options;
    /// Empty when the arguments are good; otherwise one line saying what is wrong.
    std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
/// The usage text printed by --help and after a bad argument.
std::string UsageText();
