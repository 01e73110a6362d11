#pragma once
// The floor the player is on, as the player's targeting sees it: it finds the closest enemy to
// aim at and marks it as the target.
#include "platform/core/math.h"
#include "vocabulary/IEnemyEntity.h"

class IEnemyFloor {
public:
    virtual ~IEnemyFloor() = default;

    /// The nearest living enemy on an active object strictly closer than `maxDis` to `t`, or none.
    /// The one found gets the target mark and the others it passes lose theirs; of two at the
    /// same distance the one listed first wins.
    virtual IEnemyEntity* ClosestEnemyController(uv::Vec2 t, float maxDis) = 0;
};
