#include "player/DeathScreenControl.h"

#include "input/InputManager.h"
#include "input/InputMapping.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(DeathScreenControl);

void DeathScreenControl::operations(uv::Operations<DeathScreenControl>& ops)
{
    ops.Add("ReturnToBase", &DeathScreenControl::ReturnToBase);
}

void DeathScreenControl::ReturnToBase()
{
    // None once the player has been handed over to the next scene.
    if (PlayerManager* pm = PlayerManager::current()) pm->GoToMenu();
}

void DeathScreenControl::OnEnable()
{
    InputManager* input = InputManager::current();
    if (input == nullptr || !input->PlayerInput) return;
    // GoToMenu runs once, so a Submit that also clicks the focused button changes scene once.
    submit_ = input->PlayerInput->UI().Submit().performed.Add(
        [this](const uv::input::CallbackContext&) { ReturnToBase(); });
}

void DeathScreenControl::OnDisable()
{
    InputManager* input = InputManager::current();
    if (input == nullptr || !input->PlayerInput) return;
    input->PlayerInput->UI().Submit().performed.Remove(submit_);
}
