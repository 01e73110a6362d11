#pragma once
// The resident set of the game, sampled once a simulated minute in the second half of a run (the
// first half fills the caches, pools and the allocator's reserves). Growth is flagged when it is
// steady: from the first sample to the last more than `limitBytes`, and most steps between two
// samples going up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MemoryWatch {
public:
    explicit MemoryWatch(int64_t limitBytes = int64_t{64} << 20) : limit_(limitBytes) {}
    void Sample(int64_t bytes) { samples_.push_back(bytes); }
    const std::vector<int64_t>& Samples() const { return samples_; }
    /// A line describing steady growth over the limit, or none (also with fewer than four samples).
    std::optional<std::string> Growth() const;

    /// The process's resident set and its peak, in bytes (0 where the system does not say).
    static int64_t Resident();
    static int64_t PeakResident();
    /// "123 MiB".
    static std::string Mib(int64_t bytes);

private:
    int64_t limit_;
    std::vector<int64_t> samples_;
};
