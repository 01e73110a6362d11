#pragma once
// What the bot sees of a boss fight: the boss (whether the fight has begun, whether it is beaten),
// its beams, the shots in the air and the enemies it brought, as BossThreats for the BossPilot;
// after the fight, the chest it left and the way out.
#include <vector>

#include "bot/BossPilot.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class BossController;
class ChestController;

namespace uv {
class World;
}

struct BossView {
    BossController* boss = nullptr;
    bool started = false;
    bool dead = false;
    BossThreats threats;
    /// Things lying on the floor for the player to pick up; ammunition among them.
    struct Pickup {
        uv::Vec2 at;
        bool ammo = false;
    };
    std::vector<Pickup> pickups;
    /// The loot chest once it stands there and is still shut, and the lift back once it shows.
    ChestController* chest = nullptr;
    uv::Vec2 chestPosition;
    bool liftShown = false;
    uv::Vec2 liftPosition;

    /// Looks at the scene: `boss` stays none where there is no boss.
    static BossView Look(uv::World& world);
};
