/*
 * Entering plays the ability's clip when there is an animator, then starts the controller's
 * UltiAnimation routine.
 */
#include "player/PlayerUlti.h"

#include "platform/animation/animation.h"
#include "player/PlayerController.h"

void PlayerUlti::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    if (PC->PlayerAnim != nullptr) PC->PlayerAnim->Play("Character_HabilidadEspecial_0");
    PC->StartStateRoutine(PC->UltiAnimation(), uv::StateRoutine::EndsWithState);
}
