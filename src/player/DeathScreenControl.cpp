#include "player/DeathScreenControl.h"

#include "input/InputManager.h"
#include "input/InputMapping.h"
#include "platform/log.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(DeathScreenControl);

void DeathScreenControl::operations(uv::Operations<DeathScreenControl>& ops)
{
    ops.Add("ReturnToBase", &DeathScreenControl::ReturnToBase);
}

void DeathScreenControl::ReturnToBase()
{
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) {
        uv::log::Warn("DeathScreenControl: no player to return to the base");
        return;
    }
    pm->GoToMenu();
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
