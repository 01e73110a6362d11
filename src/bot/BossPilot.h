#pragma once
// How the bot moves in a boss fight: never still, it picks each frame the push of the stick (one of
// sixteen directions, or none) whose path over the next half second keeps clear of the boss's
// shots, of its beams (which turn after the player) and of the enemies it brought, stays inside
// the walls, and holds the player at shooting distance from the boss, going round it one way
// until a wall turns it back.
#include <functional>
#include <vector>

#include "platform/core/math.h"

struct BossThreats {
    /// A beam from `from` at `degrees` (counter-clockwise from the right), `length` long, that
    /// turns after the player at `turnSpeed` degrees a second once it burns; while it warms up it
    /// does no harm yet.
    struct Beam {
        uv::Vec2 from;
        float degrees = 0;
        float length = 9;
        float turnSpeed = 30;
        bool burning = false;
    };
    /// A shot at `at` flying with `velocity` (world units a second).
    struct Shot {
        uv::Vec2 at;
        uv::Vec2 velocity;
    };
    uv::Vec2 boss;
    /// False once the boss is dead: only the shots still flying count.
    bool bossAlive = true;
    std::vector<Beam> beams;
    std::vector<Shot> shots;
    /// The other enemies of the fight.
    std::vector<uv::Vec2> adds;
};

class BossPilot {
public:
    /// The distance kept from the boss: within the gun's reach, out of the boss's own.
    float keepAway = 5;
    /// World units a second the player covers at full tilt.
    float speed = 5;

    /// True when the player can walk straight from the first point to the second.
    using Walkable = std::function<bool(uv::Vec2, uv::Vec2)>;

    /// The stick's push for this frame (length 1, or zero to stand). With a `goal` (a pick-up, an
    /// enemy to strike) the path leads there instead of round the boss, harm still kept clear of.
    uv::Vec2 Choose(uv::Vec2 player, const BossThreats& threats, const Walkable& walkable,
                    const uv::Vec2* goal = nullptr);
    /// How much harm waits at `p` after `t` seconds (0: none), for tests and for the choice.
    static float Danger(uv::Vec2 p, float t, const BossThreats& threats);

private:
    uv::Vec2 last_;
    float round_ = 1;
};
