#pragma once
// The monkey's own random stream (splitmix64), seeded by the run's seed: the monkey's choices repeat
// for a seed without drawing from the game's generator.
#include <cstdint>

class MonkeyDice {
public:
    explicit MonkeyDice(uint64_t seed = 0) : state_(seed ^ 0x6d6f6e6b6579ull) {}
    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// In [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    /// In [0, n); 0 when n is 0.
    uint64_t Below(uint64_t n) { return n == 0 ? 0 : Next() % n; }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t state_;
};
