#pragma once
// What the bot sees of the floor the player stands on, read fresh every frame: the rocks still
// standing (the ladder candidates among them marked), the living enemies and the exit area of a
// found ladder. A floor is told by its rocks: a point belongs to the floor of the rock nearest it.
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

class FloorsManager;
class OreController;
class IEnemyEntity;

namespace uv {
class World;
}

struct SeenRock {
    uv::Ref<OreController> rock;
    uv::Vec2 position;
    /// On the map's "LadderRocks" layer: one of them hides the ladder.
    bool ladderCandidate = false;
    /// Health as the bot last saw it (to tell whether mining gets on).
    int health = 0;
};

struct SeenEnemy {
    IEnemyEntity* enemy = nullptr;
    uv::Vec2 position;
};

struct FloorView {
    FloorsManager* floor = nullptr;
    std::vector<SeenRock> rocks;
    std::vector<SeenEnemy> enemies;
    /// The active exit area on this floor, if a ladder was found.
    uv::ObjectRef exit;
    uv::Vec2 exitPosition;

    /// Looks at the floor under `player`.
    static FloorView Look(uv::World& world, uv::Vec2 player);
};
