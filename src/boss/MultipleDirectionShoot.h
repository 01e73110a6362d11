#pragma once
// Rounds of bullets in every direction: clip 0 (wind-up), then clips 1 and 2 Repetitions times
// (clip 2 fires RoundsToFire rounds of BulletsPerRound bullets spread evenly from 0 degrees, one
// round every RoundsDelay seconds), then clip 3 (wind-down).
#include <cstdint>
#include <vector>

#include "boss/BossAction.h"
#include "items/BulletStats.h"
#include "platform/content/resources.h"

class MultipleDirectionShoot : public BossAction {
public:
    int32_t Repetitions = 1;
    int32_t actRepetition = 0;
    float RoundsDelay = 0.3f;
    int32_t RoundsToFire = 1;
    int32_t BulletsPerRound = 8;
    uv::AssetRef<BulletStats> Bullet;
    int32_t ExtraDamage = 0;
    uv::ObjectRef ShootingPoint;
    uv::RoutineHandle shootsCoroutine;

    template <class V>
    void fields(V& v)
    {
        BossAction::fields(v);
        v("Repetitions", Repetitions);
        v("RoundsDelay", RoundsDelay);
        v("RoundsToFire", RoundsToFire);
        v("BulletsPerRound", BulletsPerRound);
        v("Bullet", Bullet);
        v("ExtraDamage", ExtraDamage);
        v("ShootingPoint", ShootingPoint);
    }

    void OnExitAction() override;
    void StopAction() override;
    /// The directions of one round, in degrees: 360 / count (whole degrees) apart from 0 on;
    /// none for a count below 1.
    static std::vector<int32_t> RoundAngles(int32_t count);

protected:
    uv::Routine NextBehaviours(int32_t clip) override;

private:
    uv::Routine Rounds();
};
