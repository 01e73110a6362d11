#pragma once
// What the bot remembers of a floor to pick the next rock, as a player would: the rocks it has
// seen (until it sees them broken), where the compass gave which signal, the kinds of rock its
// pickaxe could not crack, and rocks it gave up on. The ladder hides under one rock: rocks where
// the signal was strongest come first, rocks seen out of every signal's range last; with no rock
// left to try, the parts of the floor no view has shown yet are next.
#include <optional>
#include <vector>

#include "bot/FloorView.h"

namespace uv {
class Tilemap;
}

class RockChoice {
public:
    struct Known {
        uv::Ref<OreController> rock;
        uv::Vec2 position;
        const OresRock* kind = nullptr;
    };

    /// Forgets the floor.
    void Clear();
    /// Takes in what is in view: rocks seen are remembered, remembered rocks in view that are not
    /// seen any more are broken (returns how many).
    int See(const FloorView& view);
    /// Notes the compass reading where the player stands; `seen` false marks a place given up
    /// (it counts as looked at, but says nothing of the ladder).
    void Sample(uv::Vec2 player, CompassReading reading, bool seen = true);
    /// Swings at this rock left no crack: it is given up, and once two rocks of a kind were,
    /// the kind counts as too hard for the pickaxe, unless a rock of the kind was ever cracked.
    void Uncracked(const Known& rock);
    /// The pickaxe dented a rock of this kind: swings that miss it later were only misses.
    void Cracked(const OresRock* kind);
    bool TooHard(const OresRock* kind) const;
    /// Nothing is left to try: every kind is worth another go.
    void Reconsider();
    /// Leave this rock for now (no way to it, or no progress).
    void GiveUp(const OreController* rock);
    /// Where to look next when no rock is left to try: the nearest walkable place of the floor's
    /// ground that no view has shown yet (every other cell, so about two units apart); none when
    /// the whole floor has been seen.
    std::optional<uv::Vec2> Unseen(uv::Vec2 player, const uv::Tilemap& ground, uv::Vec2 viewHalf) const;
    /// The known rock nearest `p` within `radius`, or null.
    const Known* Nearest(uv::Vec2 p, float radius) const;
    /// The best rock to go for from `player`, or null when none is left.
    const Known* Pick(uv::Vec2 player);
    /// The signal last sampled within `radius` of `p`; Off when never sampled near there counts as
    /// unknown, so the second value says whether any sample was near.
    CompassReading SignalNear(uv::Vec2 p, float radius, bool& sampled) const;

    const std::vector<Known>& KnownRocks() const { return known_; }

private:
    struct Sampled {
        uv::Vec2 at;
        CompassReading reading;
        bool signal = true;
    };
    std::vector<Known> known_;
    std::vector<Sampled> samples_;
    std::vector<const OresRock*> uncracked_;  // once per rock that was
    std::vector<const OresRock*> cracked_;
    std::vector<const OreController*> skipped_;
};
