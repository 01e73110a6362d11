#pragma once
// Everything the player can target and hurt like an enemy (the mine's enemies and the bosses), as
// the player's targeting, the floor's enemy list, bombs and turrets see it.
#include "platform/core/handle.h"

class IEnemyEntity {
public:
    virtual ~IEnemyEntity() = default;

    /// The point the player's aim and shots turn towards.
    virtual uv::ObjectRef Target() const = 0;
    virtual void Target(uv::ObjectRef target) = 0;
    /// True while this is the player's current target; writing it also shows or hides its marker.
    virtual bool IsTarget() const = 0;
    virtual void IsTarget(bool isTarget) = 0;
    /// True from the moment its health reaches zero until it is reset.
    virtual bool isDeath() const = 0;
    virtual void isDeath(bool dead) = 0;
    /// The moving body: distances and aiming use its position.
    virtual uv::ObjectRef EnemyObject() const = 0;
    virtual void EnemyObject(uv::ObjectRef body) = 0;
    /// Back to full health, idle, at its origin.
    virtual void ResetEnemy() = 0;
};
