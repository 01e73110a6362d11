#pragma once
// The behaviour states of an enemy. The controller owns them, calls OnEnterState when one becomes
// the active state, FrameUpdate every frame and PhysicsUpdate every fixed step while it is active,
// and OnExitState when another one replaces it. States are shared objects: a routine a state starts
// on the controller holds its state alive, so replacing the behaviours never leaves it dangling.
#include <memory>

#include "platform/animation/feedback.h"
#include "platform/core/handle.h"
#include "platform/navigation/navigation.h"

class EnemyController;

class IEnemyState : public std::enable_shared_from_this<IEnemyState> {
public:
    virtual ~IEnemyState() = default;

    /// The player's object, taken by the states that need it.
    uv::ObjectRef Player;
    /// The owning controller, recorded on entry.
    EnemyController* EC = nullptr;
    /// The path-following agent of the enemy's moving body, for the states that move.
    uv::Ref<uv::NavAgent> EnemyAgent;
    /// Played by the state (the enemy's move, attack or death feedback).
    uv::Ref<uv::FeedbackPlayer> StateFeedback;

    virtual void OnEnterState(EnemyController& controller) = 0;
    virtual void FrameUpdate() = 0;
    virtual void PhysicsUpdate() = 0;
    virtual void OnExitState() = 0;

protected:
    void PlayStateFeedback() const
    {
        if (auto* f = StateFeedback.Get()) f->PlayFeedbacks();
    }
};

/// The state of an enemy that knows about the player and is not attacking.
class IEnemyMovement : public IEnemyState {
public:
    /// The player came into the aggro range (or hit the enemy).
    virtual void AggroPlayer() = 0;
    /// The player left the aggro range or died.
    virtual void LoseAgro() = 0;
};

/// The attack of an enemy.
class IEnemyAttack : public IEnemyState {};
/// How an enemy goes back to idle after losing the player.
class IEnemyReset : public IEnemyState {};
/// The state of a dead enemy.
class IEnemyDeath : public IEnemyState {};
