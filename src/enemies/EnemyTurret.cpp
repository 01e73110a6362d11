/*
 * Entry records controller and player and plays the feedback; nothing moves.
 */
#include "enemies/EnemyTurret.h"

#include "enemies/EnemyController.h"

void EnemyTurret::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    PlayStateFeedback();
    Player = EnemyController::PlayerObject();
}
