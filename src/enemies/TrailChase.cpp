/*
 * Adds a repeating "TrailEnemy" call on the controller to the base chase. Entering the state
 * starts it without delay and leaving cancels it by name, so the two strings must match.
 */
#include "enemies/TrailChase.h"

#include "enemies/EnemyController.h"
#include "enemies/EnemyPool.h"
#include "platform/core/object.h"

void TrailChase::OnEnterState(EnemyController& controller)
{
    EnemyChase::OnEnterState(controller);
    EnemyController* ec = EC;
    EC->InvokeRepeating("TrailEnemy", [ec] { ec->TrailEnemy(); }, 0, SpawnTrailTime);
}

void TrailChase::OnExitState()
{
    EnemyChase::OnExitState();
    if (EC != nullptr) EC->CancelInvoke("TrailEnemy");
}

void TrailChase::SpawnTrail()
{
    EnemyPool::LayTrail(EC != nullptr ? EC->EnemyObject().Get() : nullptr);
}
