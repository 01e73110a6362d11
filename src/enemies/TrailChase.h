#pragma once
// A chase that lays trail pieces: the first at once, then one every SpawnTrailTime seconds, while
// it chases.
#include "enemies/EnemyChase.h"
#include "platform/content/resources.h"

class TrailChase : public EnemyChase {
public:
    float SpawnTrailTime = 0;
    /// The stats' trail template; pieces come from the trail pool.
    uv::TemplateRef Trail;
    bool canTrail = true;

    void OnEnterState(EnemyController& controller) override;
    void OnExitState() override;
    /// One piece from the trail pool at the enemy's body.
    void SpawnTrail();
};
