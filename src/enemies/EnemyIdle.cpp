/*
 * Plays the idle animation on entry and does nothing more.
 */
#include "enemies/EnemyIdle.h"

#include "enemies/EnemyController.h"

void EnemyIdle::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    EC->PlayAnimation("Enemy_Idle_0");
}
