#pragma once
// The game's one seeded random generator. Its range mapping is our own, so that a seed gives the
// same run on every standard library.
#include <array>
#include <cstdint>
#include <string>

namespace uv {

/// A random 128-bit identifier.
struct Guid {
    uint64_t hi = 0;
    uint64_t lo = 0;
    auto operator<=>(const Guid&) const = default;
    std::string ToString() const;
};

class Random {
public:
    /// Reseeds the game's generator (from settings or the command line).
    static void Seed(uint64_t seed);
    /// A float in [min, max], both ends included (min and max may come in either order).
    static float Range(float min, float max);
    /// An int in [min, max): the upper end is excluded; max <= min gives min.
    static int Range(int min, int max);
    /// A float in [0, 1], both ends included.
    static float Value();
    /// The mapping behind Value: 24 random bits onto [0, 1]; 0 gives 0 and 0xFFFFFF gives 1.
    static float UnitFromBits(uint32_t bits24);
    static Guid NewGuid();
    static uint64_t NextU64();
    /// The seed the generator was last given.
    static uint64_t CurrentSeed();
    /// A number that changes with every draw and not otherwise: two runs that drew the same
    /// numbers since the same seed read the same (state digests of recorded runs).
    static uint64_t StateFingerprint();
};

}  // namespace uv
