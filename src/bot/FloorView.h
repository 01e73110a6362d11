#pragma once
// What the bot sees this frame, as a player sees the screen: the rocks and living enemies inside
// the camera's view on the floor the player stands on, the ladder's exit once it shows, and the
// compass (the player's ladder alert and the widget's signal or heading). A floor is told by its
// rocks: a point belongs to the floor of the rock nearest it. A look reads the world's rocks once
// (through the world's index by type) and tells every floor from that one reading.
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

class FloorsManager;
class OreController;
class OresRock;
class IEnemyEntity;

namespace uv {
class World;
}

struct SeenRock {
    uv::Ref<OreController> rock;
    uv::Vec2 position;
    /// The kind of rock, as its look tells it.
    const OresRock* kind = nullptr;
    /// Health as its cracks and hit flashes show it (to tell whether mining gets on).
    int health = 0;
};

struct SeenEnemy {
    IEnemyEntity* enemy = nullptr;
    uv::Vec2 position;
};

/// The compass as the screen shows it: -1 while the player's ladder alert is hidden, then the far
/// (0), middle (1) and close (2) signals; 3 once it points at the found ladder.
enum class CompassReading { Off = -1, Far = 0, Mid = 1, Close = 2, Found = 3 };

struct FloorView {
    FloorsManager* floor = nullptr;
    uv::Vec2 player;
    /// Half the size of the camera's view, and its centre.
    uv::Vec2 viewCentre;
    uv::Vec2 viewHalf;
    std::vector<SeenRock> rocks;
    std::vector<SeenEnemy> enemies;
    /// The active exit area of a found ladder, when it is in view.
    uv::ObjectRef exit;
    uv::Vec2 exitPosition;
    CompassReading compass = CompassReading::Off;
    /// Degrees counter-clockwise from the right, towards the found ladder.
    float compassHeading = 0;

    bool InView(uv::Vec2 p) const;
    /// Looks at the floor under `player`.
    static FloorView Look(uv::World& world, uv::Vec2 player);
};
