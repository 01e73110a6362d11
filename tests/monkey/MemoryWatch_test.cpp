// Steady growth of the resident set is flagged; a plateau, noise and growth under the limit are not.
#include <gtest/gtest.h>

#include "monkey/MemoryWatch.h"

namespace {
constexpr int64_t kMib = 1 << 20;

TEST(MemoryWatch, FlagsOnlySteadyGrowthOverTheLimit)
{
    struct GrowthCase {
        const char* what;
        std::vector<int64_t> mib;
        bool flagged;
    };
    // Both the first and the third row rise by 80 MiB, over the limit of 64, but only the first
    // keeps climbing. The fourth climbs steadily by just 20, and the last rises by 200 in only
    // three samples.
    const GrowthCase cases[] = {
        {"steady growth", {200, 220, 240, 260, 280}, true},
        {"a plateau", {300, 300, 301, 300, 300}, false},
        {"one jump, then flat", {200, 280, 280, 280, 280}, false},
        {"steady growth under the limit", {200, 205, 210, 215, 220}, false},
        {"noise around a level", {200, 290, 210, 270, 205, 280}, false},
        {"too few samples", {200, 300, 400}, false},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit and the samples are in bytes, so both are scaled from MiB.
        MemoryWatch watch(64 * kMib);
        for (int64_t m : c.mib) watch.Sample(m * kMib);
        EXPECT_EQ(watch.Growth().has_value(), c.flagged);
    }
}

TEST(MemoryWatch, ReadsThisProcess)
{
    EXPECT_GT(MemoryWatch::Resident(), 0);
    EXPECT_GE(MemoryWatch::PeakResident(), MemoryWatch::Resident());
}

}  // namespace
