#pragma once
// The burst: the enemy throws four spawn balls onto walkable ground around it, one into each
// quarter, and dies. It bursts when the player enters its attack range and, instead of dying, when
// its health runs out.
#include <array>

#include "enemies/IEnemyState.h"
#include "platform/content/resources.h"
#include "platform/core/math.h"

class EnemySpawn : public IEnemyAttack {
public:
    /// Spawn-ball template.
    uv::TemplateRef EnemyToSpawn;
    /// Extent of the four landing areas, and their gap from the enemy.
    uv::Vec2 SpawnRange;
    float MinDistance = 0;
    /// The landing points of the last burst.
    std::array<uv::Vec2, 4> SpawnPos{};

    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}

    /// Draws the four landing points around `p`: each must lie on walkable ground; after five
    /// attempts since the last accepted point, `p` itself is taken (even when it is not walkable).
    void ChooseLandingPoints(uv::Vec2 p);
};
