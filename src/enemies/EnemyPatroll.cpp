/*
 * Plays its feedback on entry; gaining or losing the player changes nothing.
 */
#include "enemies/EnemyPatroll.h"

#include "enemies/EnemyController.h"

void EnemyPatroll::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    PlayStateFeedback();
}
