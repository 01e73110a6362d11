#pragma once
// A shotgun burst in the one of eight directions the player is in: clip 0 turns the boss that way
// (EnterDirections, the "DirectionShotgun" parameter, the sprite flipped for the three directions
// on the left) and waits PreDuration; clip 1 fires BulletsAmount bullets spread Size degrees
// either side of the direction, one every BulletsDelay seconds, and the action ends ShootDuration
// seconds later. A burst goes on when the action ends, but not after the boss's death.
#include <cstdint>
#include <string>
#include <vector>

#include "boss/BossAction.h"
#include "items/BulletStats.h"
#include "platform/content/resources.h"

class ShotgunShootAttack : public BossAction {
public:
    /// One shooting point per direction, 0 (up) to 7, clockwise from up.
    std::vector<uv::ObjectRef> ShootingPoint;
    int32_t BulletsAmount = 6;
    float BulletsDelay = 0.05f;
    /// Half width of the spread, in degrees.
    float Size = 15;
    uv::AssetRef<BulletStats> Bullet;
    int32_t ExtraDamage = 0;
    float PreDuration = 0.5f;
    float ShootDuration = 0.5f;
    /// The animation state played as the boss turns.
    std::string EnterDirections;
    int32_t actDir = 0;

    template <class V>
    void fields(V& v)
    {
        BossAction::fields(v);
        v("ShootingPoint", ShootingPoint);
        v("BulletsAmount", BulletsAmount);
        v("BulletsDelay", BulletsDelay);
        v("Size", Size);
        v("Bullet", Bullet);
        v("ExtraDamage", ExtraDamage);
        v("PreDuration", PreDuration);
        v("ShootDuration", ShootDuration);
        v("EnterDirections", EnterDirections);
    }

    /// The direction (0 to 7) of a player seen at `angle` degrees from the boss.
    static int32_t DirectionOf(float angle);
    /// The middle of direction `dir`'s spread in degrees (0 for a direction outside 0 to 7).
    static float BaseAngle(int32_t dir);

protected:
    uv::Routine NextBehaviours(int32_t clip) override;

private:
    uv::Routine Burst(int32_t dir);
};
