/*
 * Opens and closes the store screen, with open_ pairing the two: opening sets it, and closing does
 * nothing without it. Opening needs the canvas, while the UI, player and input managers are each
 * left out when absent. Closing ends with a save.
 */
#include "store/StoreObject.h"

#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/PlayerManager.h"
#include "progress/GameSaving.h"

UV_REGISTER_COMPONENT(StoreObject);

void StoreObject::operations(uv::Operations<StoreObject>& ops)
{
    ops.Add("OpenStore", &StoreObject::OpenStore);
    ops.Add("CloseStore", &StoreObject::CloseStore);
}

void StoreObject::OpenStore()
{
    // A second open would add the Menu and Pause handlers again.
    if (open_) return;
    uv::Object* canvas = StoreCanvas.Get();
    if (canvas == nullptr) {
        uv::log::Error("StoreObject: no store screen (StoreCanvas) to open");
        return;
    }
    // Set only once the canvas is known, so a failed open leaves the store closed and can be tried
    // again.
    open_ = true;
    canvas->SetActive(true);
    if (UIManager* ui = UIManager::current()) ui->Load("CleanUI");
    if (PlayerManager* pm = PlayerManager::current()) pm->OpenStore(true);
    if (InputManager* input = InputManager::current(); input != nullptr && input->PlayerInput) {
        auto ui = input->PlayerInput->UI();
        handlers_.Add(ui.Menu().started, [this](const uv::input::CallbackContext&) { CloseStore(); });
        handlers_.Add(ui.Pause().started, [this](const uv::input::CallbackContext&) { CloseStore(); });
    }
}

void StoreObject::CloseStore()
{
    if (!open_) return;
    open_ = false;
    handlers_.Clear();
    if (uv::Object* canvas = StoreCanvas.Get()) canvas->SetActive(false);
    if (PlayerManager* pm = PlayerManager::current()) pm->LeaveStoreScreen();
    // What was sold and bought is kept at once: the coins, the bag, the upgrades.
    GameSaving::SaveGame();
}

void StoreObject::OnDisable()
{
    // The handlers capture this component, so they are dropped when it is disabled.
    handlers_.Clear();
}
