/*
 * Reads the process's memory figures from the Linux status file and judges from the collected
 * samples whether memory keeps growing. Growth reports only if both the total rise and the share
 * of rising steps are high enough, so a single jump or a small drift is not flagged.
 */
#include "monkey/MemoryWatch.h"

#include <fstream>
#include <sstream>

namespace {
/// A "VmRSS:   1234 kB" line of /proc/self/status, in bytes.
int64_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        // Matches at the start of the line only; the colon in the key rules out longer field
        // names.
        if (line.rfind(key, 0) != 0) continue;
        std::istringstream in(line.substr(key.size()));
        int64_t kb = 0;
        in >> kb;
        return kb * 1024;
    }
    // Also reached where the file does not exist.
    return 0;
}
}  // namespace

std::string MemoryWatch::Mib(int64_t bytes)
{
    return std::to_string(bytes / (1 << 20)) + " MiB";
}

int64_t MemoryWatch::Resident()
{
    return StatusBytes("VmRSS");
}

int64_t MemoryWatch::PeakResident()
{
    return StatusBytes("VmHWM");
}

std::optional<std::string> MemoryWatch::Growth() const
{
    if (samples_.size() < 4) return std::nullopt;
    const int64_t growth = samples_.back() - samples_.front();
    if (growth <= limit_) return std::nullopt;
    size_t rising = 0;
    for (size_t i = 1; i < samples_.size(); ++i) rising += samples_[i] > samples_[i - 1] ? 1 : 0;
    const size_t steps = samples_.size() - 1;
    // At least three quarters of the steps must rise. Of 7 steps, 6 are enough (24 >= 21) but 5
    // are not (20 < 21).
    if (rising * 4 < steps * 3) return std::nullopt;
    return "the resident set grew steadily from " + Mib(samples_.front()) + " to " + Mib(samples_.back()) + " over " +
           std::to_string(samples_.size()) + " samples (" + std::to_string(rising) + " of " + std::to_string(steps) +
           " steps up; limit " + Mib(limit_) + ")";
}
