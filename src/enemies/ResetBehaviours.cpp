/*
 * Holds the ways an enemy goes home: walking back, walking back while laying a trail, or going
 * idle on the spot. The walking kinds set a destination on entry and poll the agent each frame.
 * The trail kind adds a repeating timer that must be cancelled on exit.
 */
#include "enemies/EnemyController.h"
#include "enemies/EnemyPool.h"
#include "enemies/EnemyResetAggro.h"
#include "enemies/EnemyReturnToOrigin.h"
#include "enemies/TrailReturnToOrigin.h"
#include "platform/core/object.h"
#include "platform/navigation/navigation.h"

void EnemyReturnToOrigin::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    if (auto* agent = EnemyAgent.Get()) {
        // The agent may have been left stopped; the destination is the controller's own object,
        // not the moving body.
        agent->isStopped = false;
        agent->SetDestination(EC->GetObject().Position());
    }
    EC->PlayAnimation("Enemy_Walk_0");
    PlayStateFeedback();
}

void EnemyReturnToOrigin::FrameUpdate()
{
    const uv::NavAgent* agent = EnemyAgent.Get();
    // Polled every frame, so an enemy that arrived while OnMaxRange was set goes idle once it
    // clears.
    if (agent != nullptr && agent->Reached()) originReach();
}

void EnemyReturnToOrigin::originReach()
{
    // Outside the maximum-follow range the enemy waits here: GoToIdle refuses while OnMaxRange.
    if (!EC->OnMaxRange) EC->GoToIdle();
}

void TrailReturnToOrigin::OnEnterState(EnemyController& controller)
{
    EnemyReturnToOrigin::OnEnterState(controller);
    EnemyController* ec = EC;
    // The callback captures the controller rather than this state, and its name must match the one
    // cancelled in OnExitState.
    EC->InvokeRepeating("TrailReturn", [ec] { ec->TrailReturn(); }, 0, SpawnTrailTime);
}

void TrailReturnToOrigin::OnExitState()
{
    EnemyReturnToOrigin::OnExitState();
    // EC is null if the state was never entered.
    if (EC != nullptr) EC->CancelInvoke("TrailReturn");
}

void TrailReturnToOrigin::SpawnTrail()
{
    EnemyPool::LayTrail(EC != nullptr ? EC->EnemyObject().Get() : nullptr);
}

void EnemyResetAggro::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    // Tested on entry only: FrameUpdate is empty, so this state does not try again.
    if (!EC->OnMaxRange) EC->GoToIdle();
}
