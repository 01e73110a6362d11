// The game's random generator: range ends, spread, seeding and identifiers.
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Random, FloatRangesIncludeBothEnds)
{
    // The input is a 24-bit number: 0 maps to 0 and the largest, 0xFFFFFF, to exactly 1, which is
    // what lets a float range reach its upper end.
    EXPECT_FLOAT_EQ(uv::Random::UnitFromBits(0), 0.0f);
    EXPECT_FLOAT_EQ(uv::Random::UnitFromBits(0xFFFFFF), 1.0f);
    EXPECT_FLOAT_EQ(uv::Random::Range(2.0f, 2.0f), 2.0f);
    uv::Random::Seed(7);
    float lo = 10, hi = -10;
    for (int i = 0; i < 20000; ++i) {
        float v = uv::Random::Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Of 20000 draws over a width of 2, about 100 should land in the last 0.01 at either end, so a
    // miss means poor spread rather than bad luck.
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
}

TEST(Random, IntRangesExcludeTheUpperEnd)
{
    uv::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        int v = uv::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(uv::Random::Range(5, 5), 5) << "an empty range gives its lower end";
    EXPECT_EQ(uv::Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 4294967295, does not fit an int, so a generator that subtracts
        // the ends as ints would overflow.
        int v = uv::Random::Range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
    }
}

TEST(Random, SameSeedSameSequence)
{
    uv::Random::Seed(99);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i) a.push_back(uv::Random::Range(0, 1000));
    // Seeding again must drop the generator's whole state, or the ten draws above would shift the
    // second sequence.
    uv::Random::Seed(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(uv::Random::Range(0, 1000), a[static_cast<size_t>(i)]);
}

TEST(Random, GuidsAreDistinct)
{
    std::set<uv::Guid> ids;
    for (int i = 0; i < 1000; ++i) ids.insert(uv::Random::NewGuid());
    EXPECT_EQ(ids.size(), 1000u);
    EXPECT_EQ(uv::Random::NewGuid().ToString().size(), 36u);
}

}  // namespace
