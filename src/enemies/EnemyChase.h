#pragma once
// Follows the player with the path-following agent, facing it, until it loses the player (the
// aggro range's exit or the player's death), which sends it to its reset behaviour.
#include "enemies/IEnemyState.h"

class EnemyChase : public IEnemyMovement {
public:
    /// True while the enemy follows the player.
    bool isChasing = false;

    void OnEnterState(EnemyController& controller) override;
    void FrameUpdate() override;
    /// Every fixed step: the player's position becomes the agent's destination.
    void PhysicsUpdate() override;
    /// Stops the agent and clears its destination and path.
    void OnExitState() override;
    void AggroPlayer() override;
    /// Whatever state is active, the enemy goes to its reset behaviour.
    void LoseAgro() override;
};
