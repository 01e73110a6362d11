#pragma once
// Crash reports. When the game dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or
// an exception nobody caught, it writes into Data/crash-<time>/ of the data folder:
//   report.txt      what happened, the build's version, where the run's recording was
//   backtrace.txt   the stack at the crash
//   log.txt         the last log lines
//   replay.uvreplay the run's recording up to the crash (when the run was recorded)
// The signal handler only uses calls that are safe in one (open, write, read, mkdir, backtrace
// after a first call at start) on memory prepared at Install. The next start finds the folder
// and says where it is, once.
#include <filesystem>
#include <string>

namespace crashreport {

/// Prepares the report's paths for `dataFolder` and installs the handlers (again after a change of
/// the data folder).
void Install(const std::filesystem::path& dataFolder, const std::string& version);
/// The newest crash folder of `dataFolder` not yet announced; marks every such folder announced.
/// Empty when there is none.
std::filesystem::path TakeUnannounced(const std::filesystem::path& dataFolder);
/// Writes the report for `what` (e.g. "the crash test") and ends the process with SIGSEGV through
/// the installed handler.
[[noreturn]] void CrashNow();

}  // namespace crashreport
