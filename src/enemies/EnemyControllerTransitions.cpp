// The transitions between the behaviour states. A slot the stats leave empty (a kind of none) is
// never switched to: the transition is ignored and the enemy stays in its state.
#include "enemies/EnemyController.h"
#include "enemies/EnemyReturnToOrigin.h"
#include "enemies/TrailChase.h"
#include "enemies/TrailReturnToOrigin.h"

// Guards the transitions set off by the player's contact. The GoTo methods do not ask it, so a
// behaviour can still change state after the player has died.
bool EnemyController::Blocked() const { return isCinematic || _isDeath || PlayerIsDead(); }

void EnemyController::OnPlayerEnterAggro()
{
    if (Blocked() || !MoveState) return;
    ActState(MoveState);
    ActBehaviour = EnemyBehaviours::Movement;
    // Called after the switch, so the movement has been entered by then. It also runs when the
    // movement was already active, where ActState does nothing, so a player who returns is noticed
    // again.
    MoveState->AggroPlayer();
}

void EnemyController::OnPlayerExitAgro()
{
    if (Blocked() || !MoveState) return;
    // No state switch here: the movement itself decides what losing the player means.
    MoveState->LoseAgro();
}

void EnemyController::OnPlayerEnterAttack()
{
    if (Blocked() || OnMaxRange || !AttackState) return;
    ActState(AttackState);
    ActBehaviour = EnemyBehaviours::Damage;
}

void EnemyController::OnPlayerStayAttack()
{
    // Catches an attack that the enter event could not start, for instance because OnMaxRange was
    // still set then.
    if (Blocked() || OnMaxRange || !AttackState || _actState == AttackState) return;
    ActState(AttackState);
    ActBehaviour = EnemyBehaviours::Damage;
}

void EnemyController::OnEnemyEnterMaxRange()
{
    if (isCinematic) return;
    OnMaxRange = false;
}

void EnemyController::OnEnemyExitMaxRange()
{
    if (isCinematic || _isDeath || !enemyStats || !enemyStats->IsMaxChase) return;
    // Set before the slot is checked: even without a reset behaviour, the enemy starts no attack
    // and no GoToMovement or GoToIdle until it is back in range.
    OnMaxRange = true;
    if (!ResetState) return;
    ActState(ResetState);
    ActBehaviour = EnemyBehaviours::LoseAgro;
}

void EnemyController::GoToMovement()
{
    if (OnMaxRange || !MoveState) return;
    ActState(MoveState);
    ActBehaviour = EnemyBehaviours::Movement;
}

void EnemyController::GoToAttack()
{
    if (OnMaxRange || !AttackState) return;
    ActState(AttackState);
    ActBehaviour = EnemyBehaviours::Damage;
}

// Does not look at OnMaxRange, since going home is what an enemy out of range must still be able
// to do.
void EnemyController::GoToReset()
{
    if (!ResetState) return;
    ActState(ResetState);
    ActBehaviour = EnemyBehaviours::LoseAgro;
}

void EnemyController::GoToIdle()
{
    if (OnMaxRange) return;
    ActState(idleState);
    ActBehaviour = EnemyBehaviours::Idle;
}

void EnemyController::TrailEnemy()
{
    // The cast gives null for other kinds of movement, so a repeated call that outlives the trail
    // behaviour does nothing.
    if (auto* trail = dynamic_cast<TrailChase*>(MoveState.get())) trail->SpawnTrail();
}

void EnemyController::TrailReturn()
{
    if (auto* trail = dynamic_cast<TrailReturnToOrigin*>(ResetState.get())) trail->SpawnTrail();
}

void EnemyController::EnterCinematicMode()
{
    isCinematic = true;
    ActState(cinematicMode);
}

// ActBehaviour is left alone on entering and leaving, so it still fits the state handed back.
void EnemyController::ExitCinematicMode(std::shared_ptr<IEnemyState> prevstate)
{
    isCinematic = false;
    ActState(std::move(prevstate));
}
