#pragma once
// When the bot uses its ability: with at least `crowd` living enemies within `radius` world units
// of the player and the ability ready (equipped, not running, its button full again). It presses
// the ability's control like a player does; the controller decides what happens.
#include <vector>

#include "bot/FloorView.h"
#include "platform/core/math.h"

struct UltiChoice {
    float radius = 5;
    int crowd = 3;

    /// Enemies seen within `radius` of `player` (on the circle counts).
    int Near(uv::Vec2 player, const std::vector<SeenEnemy>& enemies) const;
    /// True when the ability should be used now.
    bool Use(int enemiesNear, bool ready) const { return ready && enemiesNear >= crowd; }
};
