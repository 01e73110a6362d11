#pragma once
// What a run's state comes to at one frame, as one number and a short line: the player (where it
// stands, health, stamina, state, purse), every enemy (where, health, state), the inventory's slots,
// the coins kept between scenes, the floor, the loaded scenes, game time and the random generator.
// A replay that reaches the same numbers frame by frame went exactly the way the recorded run went.
#include <cstdint>
#include <string>

namespace uv {
class World;
}

struct StateDigest {
    uint64_t hash = 0;
    /// A short reading for people: "player (12.50, -3.25) hp 10 coins 40 floor 2 enemies 3".
    std::string summary;

    static StateDigest Of(uv::World& world);
    /// "digest <frame> <hash> <summary>", the line runs print with --digest-every.
    std::string Line(long frame) const;
};
