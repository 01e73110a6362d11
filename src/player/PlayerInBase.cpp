#include "player/PlayerInBase.h"

#include "input/InputManager.h"
#include "player/PlayerController.h"

PlayerInBase::~PlayerInBase() = default;

void PlayerInBase::OnEnterState(PlayerController& controller)
{
    InputMapping* map = BeginWalking(controller, "PlayerInBase");
    if (map == nullptr) return;
    // The action maps stay as they are: the base's screens and the lift choose them.
    uv::input::Action& movement = map->Player().Movement();
    movement.Disable();
    handlers_.Clear();
    AddWalkHandlers();
    // Enabling again reports a stick that is already held.
    movement.Enable();
}

void PlayerInBase::PhysicsUpdate()
{
    if (PC != nullptr) StepBody(*PC);
}
