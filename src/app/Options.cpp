/*
 * Turns the command line into an Options value or one line of error text. ParseOptions walks the
 * arguments once: flags set a field, and options with a value fetch it through the value lambda,
 * which moves the index on. Numbers go through ParseNumber, which accepts only text that is a
 * number to its last character. Combinations that exclude each other are checked after the walk,
 * so the order of the arguments does not matter there.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "bot/StopRule.h"

namespace {
// from_chars skips no spaces, takes no leading '+' and ignores the locale. Comparing ptr with end
// refuses a tail, so "12x" fails although 12 was read; a number too big for T fails through ec.
template <class T>
bool ParseNumber(const std::string& text, T& out)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

// This list is kept by hand beside the branches of ParseOptions, so a new option needs an entry in
// both.
std::string UsageText()
{
    return "usage: undervein [options]\n"
           "  --headless          run the game loop without a window\n"
           "  --scene NAME|INDEX  start in this scene (default: the game's start scene)\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --frames N          stop after N frames\n"
           "  --seed N            seed of the random generator\n"
           "  --data-dir DIR      where saves and preferences live\n"
           "  --content-dir DIR   where the game's content is read from\n"
           "  --verbose           print every developer line (default: errors and warnings only)\n"
           "  --quiet             print errors and warnings only\n"
           "  --autoplay          let the bot play (prints one line per floor and a summary)\n"
           "  --monkey            random input through every control and menu, the game's rules\n"
           "                      checked every frame (a breach ends the run with exit code 1)\n"
           "  --bot-stop RULE     the bot stops at the base after N runs (runs=N) or with a\n"
           "                      pickaxe of tier T (pickaxe=T)\n"
           "  --record FILE       record this run into FILE (default: a new file in the data\n"
           "                      folder's Data/replays, the newest five kept)\n"
           "  --no-record         do not record this run (also UNDERVEIN_RECORD=0)\n"
           "  --replay FILE       play a recording back, headless or in a window\n"
           "  --digest-every N    print the state digest every N frames\n"
           "  --crash-test [exception]  crash on purpose after 30 frames (by a signal, or by an\n"
           "                      uncaught exception) to try the crash report\n"
           "  --check-content     check every content file (headless), print each problem and\n"
           "                      exit 1 when there is one\n"
           "  --help              show this text\n";
}

// Returns at the first bad argument, with the options read so far still in the result, so error
// has to be looked at before options. When an option is repeated the last value stands: "--seed 1
// --seed 2" gives 2.
ParseResult ParseOptions(const std::vector<std::string>& args)
{
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and steps i past it, so the loop does not read it
        // as an option. A next argument that starts with "--" counts as a missing value: "--scene
        // --headless" is an error. One with a single dash, such as "-5", is handed on and left to
        // the caller's range check.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--monkey") {
            o.monkey = true;
        } else if (a == "--bot-stop") {
            auto v = value("a rule (runs=N or pickaxe=T)");
            if (v == nullptr) return r;
            std::string why;
            // The rule is parsed here so that a bad one ends the start with a message; what is
            // kept is its text.
            if (!ParseStopRule(*v, why)) {
                r.error = "--bot-stop: " + why;
                return r;
            }
            o.botStop = *v;
        } else if (a == "--scene") {
            auto v = value("a scene name or build index");
            if (v == nullptr) return r;
            o.scene = *v;
        } else if (a == "--seconds") {
            auto v = value("a number of seconds");
            if (v == nullptr) return r;
            double s = 0;
            // from_chars also reads "inf" and "nan" as doubles. The isfinite test is needed
            // because a NaN compares false with s < 0 and would pass.
            if (!ParseNumber(*v, s) || !std::isfinite(s) || s < 0) {
                r.error = "--seconds needs a number of seconds of 0 or more, not '" + *v + "'";
                return r;
            }
            o.seconds = s;
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            if (v == nullptr) return r;
            long n = 0;
            if (!ParseNumber(*v, n) || n < 0) {
                r.error = "--frames needs a whole number of 0 or more, not '" + *v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            auto v = value("a whole number");
            if (v == nullptr) return r;
            uint64_t n = 0;
            // No range test is needed: for an unsigned type from_chars does not accept a minus
            // sign, so "-1" already fails.
            if (!ParseNumber(*v, n)) {
                r.error = "--seed needs a whole number of 0 or more, not '" + *v + "'";
                return r;
            }
            o.seed = n;
        } else if (a == "--record") {
            auto v = value("a file");
            if (v == nullptr) return r;
            o.recordPath = *v;
        } else if (a == "--no-record") {
            o.noRecord = true;
        } else if (a == "--replay") {
            auto v = value("a recording");
            if (v == nullptr) return r;
            o.replayPath = *v;
        } else if (a == "--digest-every") {
            auto v = value("a number of frames");
            if (v == nullptr) return r;
            long n = 0;
            // 0 is refused because in digestEvery it means that no digest is printed; leaving the
            // option out gives that.
            if (!ParseNumber(*v, n) || n < 1) {
                r.error = "--digest-every needs a whole number of frames from 1, not '" + *v + "'";
                return r;
            }
            o.digestEvery = n;
        } else if (a == "--crash-test") {
            o.crashTest = "signal";
            // The word after this option may be left out, so value() is not used. Only "signal" or
            // "exception" is taken; anything else stays for the next turn of the loop, so
            // "--crash-test --headless" sets both.
            if (i + 1 < args.size() && (args[i + 1] == "signal" || args[i + 1] == "exception")) o.crashTest = args[++i];
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (v == nullptr) return r;
            o.dataDir = *v;
        } else if (a == "--content-dir") {
            auto v = value("a folder");
            if (v == nullptr) return r;
            o.contentDir = *v;
        } else {
            r.error = "unknown argument '" + a + "'";
            return r;
        }
    }
    // Both are optionals, so this asks whether they were given, not whether they are above zero:
    // "--seconds 0 --frames 10" is refused too. Each check below overwrites error, so when several
    // fail the last one is reported.
    if (o.seconds && o.frames) r.error = "give --seconds or --frames, not both";
    if (!o.replayPath.empty() && !o.recordPath.empty()) r.error = "give --replay or --record, not both";
    if (o.monkey && (o.autoplay || !o.replayPath.empty())) r.error = "--monkey plays alone: not with --autoplay or --replay";
    // The seed is tested for presence as well, so "--seed 0" is refused with a replay. --seconds
    // and --frames are not in this check.
    if (!o.replayPath.empty() && (o.autoplay || o.seed || !o.scene.empty()))
        r.error = "--replay plays the recorded run: it takes no --autoplay, --seed or --scene";
    return r;
}
