#pragma once
// The mine run being played, as the mine-progress snapshot reads and restores it: the biome's
// floor counter and scene, and the player's place, purse, health and ammunition. The biome's
// manager provides it while its scene is loaded.
#include <cstdint>

#include "platform/core/math.h"

class IMineRun {
public:
    /// The player's values a snapshot keeps.
    struct PlayerValues {
        uv::Vec2 position;
        int32_t goldCoins = 0;
        int32_t galacticCoins = 0;
        int32_t health = 0;
        int32_t ammunition = 0;
    };

    virtual ~IMineRun() = default;

    /// Index in the run's floor order of the next floor to enter.
    virtual int32_t FloorCounter() const = 0;
    virtual void FloorCounter(int32_t floor) = 0;
    /// Build index of the biome's scene.
    virtual int32_t RunScene() const = 0;
    /// The player's values now (zeros without a player).
    virtual PlayerValues Player() const = 0;
    /// Puts the player at the position and gives it the purse, the health (through the health
    /// setter, then the health bar is redrawn) and the ammunition (through its setter).
    virtual void Player(const PlayerValues& values) = 0;
    /// Enters the floor at the counter.
    virtual void NextFloor() = 0;
    /// True once this visit has entered a floor (a fresh run enters its first floor by itself).
    virtual bool FloorEntered() const = 0;
    /// Makes the floor whose walkable ground holds `position` the one at the floor counter, so a
    /// resumed run enters the floor the snapshot was taken on (the floors are laid out apart in
    /// the world, so a position names its floor). Floors with a fixed place are not moved.
    virtual void PutFloorAtCounter(uv::Vec2 position) = 0;
    /// Puts the player at `position` when that point lies on the walkable ground of the floor
    /// being played; false (and nothing moves) otherwise.
    virtual bool PlaceOnFloor(uv::Vec2 position) = 0;
};
