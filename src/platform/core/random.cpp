/*
 * Serves random numbers and identifiers from one shared generator. Each draw moves its state on,
 * so the same seed with the same sequence of calls repeats the same results, and an added or
 * removed draw shifts everything after it.
 */
#include "platform/core/random.h"

#include <cstdio>

namespace uv {
namespace {
// xoshiro256** seeded through splitmix64.
struct Generator {
    std::array<uint64_t, 4> s{};
    uint64_t seed = 0;

    static uint64_t SplitMix(uint64_t& x)
    {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void Seed(uint64_t value)
    {
        seed = value;
        uint64_t x = value;
        // SplitMix advances `x` on each call, so the four words differ and even seed 0 avoids the
        // all-zero state, from which xoshiro cannot leave.
        for (auto& w : s) w = SplitMix(x);
    }
    // `k` must be 1 to 63; with 0 the right shift would be by 64, which is undefined.
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next()
    {
        uint64_t result = Rotl(s[1] * 5, 7) * 9;
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& Gen()
{
    // Built on first use with a fixed seed, so runs start alike until Random::Seed is called.
    static Generator g = [] {
        Generator x;
        x.Seed(0x5EEDull);
        return x;
    }();
    return g;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().Seed(seed); }
uint64_t Random::CurrentSeed() { return Gen().seed; }
uint64_t Random::NextU64() { return Gen().Next(); }

// Folds the state into 64 bits without drawing, so checking it does not disturb the sequence. The
// different rotations make the order of the words count.
uint64_t Random::StateFingerprint()
{
    const auto& s = Gen().s;
    return s[0] ^ Generator::Rotl(s[1], 16) ^ Generator::Rotl(s[2], 32) ^ Generator::Rotl(s[3], 48);
}

float Random::Value()
{
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return UnitFromBits(static_cast<uint32_t>(Gen().Next() >> 40));
}

float Random::UnitFromBits(uint32_t bits24)
{
    return static_cast<float>(bits24 & 0xFFFFFFu) / static_cast<float>((1u << 24) - 1u);
}

// The ends may be given in either order, and both can be returned.
float Random::Range(float min, float max)
{
    float t = Value();
    float v = min + (max - min) * t;
    // Guard the ends against rounding past them.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int min, int max)
{
    // An empty range returns `min` without using a draw.
    if (max <= min) return min;
    // Widened first, since the distance between two ints can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Lemire's unbiased multiply-and-reject.
    uint64_t x = Gen().Next() >> 32;
    // The high 32 bits are the result. For 10 to 13, span is 3; x = 0x80000000 gives m =
    // 0x180000000, high part 1, so 11. `max` itself is not returned.
    uint64_t m = x * span;
    uint64_t low = m & 0xFFFFFFFFull;
    if (low < span) {
        // This is 2^32 modulo span, the count of low values to reject for an even spread; for span
        // 3 it is 1, so a low part of 0 is drawn again.
        uint64_t threshold = (0x100000000ull - span) % span;
        while (low < threshold) {
            x = Gen().Next() >> 32;
            m = x * span;
            low = m & 0xFFFFFFFFull;
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

Guid Random::NewGuid()
{
    Guid g{Gen().Next(), Gen().Next()};
    // Version 4 layout, as identifiers of this kind are usually written.
    g.hi = (g.hi & ~0xF000ull) | 0x4000ull;
    // Sets the top two bits to 10, the variant that goes with version 4.
    g.lo = (g.lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    return g;
}

std::string Guid::ToString() const
{
    // The text is 36 characters plus the terminating null.
    char buf[40];
    std::snprintf(buf, sizeof(buf), "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return buf;
}

}  // namespace uv
