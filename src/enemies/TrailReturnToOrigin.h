#pragma once
// Walks home like EnemyReturnToOrigin, laying a trail piece at once and then every SpawnTrailTime
// seconds on the way.
#include "enemies/EnemyReturnToOrigin.h"
#include "platform/content/resources.h"

class TrailReturnToOrigin : public EnemyReturnToOrigin {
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
