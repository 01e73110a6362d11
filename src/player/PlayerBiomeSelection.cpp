/*
 * Switches input from the player action map to the UI map on entry and back on exit, holding the
 * Cancel handler in between. Without an input manager or its mapping, neither method touches the
 * maps.
 */
#include "player/PlayerBiomeSelection.h"

#include "input/InputManager.h"
#include "player/PlayerController.h"

using uv::input::CallbackContext;

void PlayerBiomeSelection::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    handlers_.Clear();
    InputManager* input = InputManager::current();
    if (input == nullptr || !input->PlayerInput) return;
    InputMapping& map = *input->PlayerInput;
    map.Player().Disable();
    map.UI().Enable();
    PlayerController* pc = PC;
    handlers_.Add(map.UI().Cancel().started, [pc](const CallbackContext&) { pc->CloseBiomeSelection(); });
}

void PlayerBiomeSelection::OnExitState()
{
    // Done before the early return, so the handler is dropped even when no input manager is left.
    handlers_.Clear();
    InputManager* input = InputManager::current();
    if (input == nullptr || !input->PlayerInput) return;
    input->PlayerInput->Player().Enable();
    input->PlayerInput->UI().Disable();
}
