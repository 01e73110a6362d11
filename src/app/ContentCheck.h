#pragma once
// `undervein --check-content`: every file of the content folder read the way the game reads it,
// headless (no window, no sound device), each problem printed as "file: place: what", then one
// summary line.
#include <cstdio>
#include <string>
#include <vector>

struct Options;

struct ContentCheckResult {
    int filesChecked = 0;
    /// One line per problem, in the order of the files; a problem shared by several files (a
    /// broken template they all name) is listed once.
    std::vector<std::string> problems;
};

/// Checks the content folder that uv::packaged reads (set it first). Builds every scene and
/// spawns every template and canvas in a world of its own, so it leaves no world behind.
ContentCheckResult CheckContent();

/// Runs the check and prints it: the problems and the summary to `out`. Returns the exit code,
/// 0 when the content is clean and 1 when not.
int RunContentCheck(std::FILE* out);

/// `--check-content`: the content folder of the options (or the default one), a data folder of
/// its own so that no player's save or settings are read or written, the log quiet unless
/// --verbose; prints to standard output and returns the exit code.
int CheckContentOnly(const Options& options);
