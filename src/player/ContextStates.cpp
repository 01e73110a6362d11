// The states that hold the player still while a screen is open: inventory, pause and store.
#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "player/PlayerController.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "player/PlayerPause.h"
#include "player/PlayerStore.h"

using uv::input::CallbackContext;

namespace {
// Stands the player still and hands Menu and Pause to `menu` and `pause`.
void Hold(PlayerController& pc, InputHandlers& handlers, InputHandlers::Callback menu, InputHandlers::Callback pause)
{
    if (pc.PlayerAnim != nullptr) pc.PlayerAnim->Play("Character_Idle_0");
    handlers.Clear();
    InputManager* input = InputManager::current();
    if (input == nullptr || !input->PlayerInput) return;
    auto p = input->PlayerInput->Player();
    handlers.Add(p.Menu().started, std::move(menu));
    handlers.Add(p.Pause().started, std::move(pause));
}

bool ScreenOverPause()
{
    UIManager* ui = UIManager::current();
    return ui != nullptr && ui->ActAditiveCanvas.Get() != nullptr;
}

void WithManager(void (PlayerManager::*op)())
{
    if (PlayerManager* pm = PlayerManager::current()) (pm->*op)();
}
}  // namespace

void PlayerInventory::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    Hold(controller, handlers_, [](const CallbackContext&) { WithManager(&PlayerManager::OpenMenu); },
         [](const CallbackContext&) {
             uv::log::Info("Pause");
             WithManager(&PlayerManager::OpenMenu);
         });
}

void PlayerPause::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    // A screen opened over the pause menu (the settings) is closed by its own Back and Cancel: the
    // same Escape must not resume the game underneath it.
    auto resume = [](const CallbackContext&) {
        if (ScreenOverPause()) return;
        uv::log::Info("Pause");
        WithManager(&PlayerManager::OpenPause);
    };
    Hold(controller, handlers_, resume, resume);
}

void PlayerStore::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    // Closing the store is the store screen's business.
    auto closeStore = [](const CallbackContext&) {};
    Hold(controller, handlers_, closeStore, closeStore);
}
