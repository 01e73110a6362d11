/*
 * Switches the touch controls or the whole interface off and on from two keys polled in Update.
 * Both toggles share PrevControls and the UIManager's LoadNewUI through TurnOff and TurnOn. Each
 * passes the other's flag as `keep`, so the layout is remembered by whichever goes off first and
 * forgotten when the last one comes back on.
 */
#include "base/TurnOffUIController.h"

#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(TurnOffUIController);

namespace {

/// Hides the controls: remembers the layout shown (unless `keep`), shows the empty layout and
/// blocks further layouts.
void TurnOff(std::string& prev, bool keep)
{
    UIManager* ui = UIManager::current();
    if (ui == nullptr) return;
    if (!keep) prev = ui->CanvasName;
    ui->Clean();
    ui->LoadNewUI = false;
}

/// Allows layouts again and shows the remembered one; forgets it unless `keep`.
void TurnOn(std::string& prev, bool keep)
{
    UIManager* ui = UIManager::current();
    if (ui == nullptr) return;
    // Loading has to be allowed again before Load is called, since TurnOff blocked it.
    ui->LoadNewUI = true;
    if (!prev.empty()) ui->Load(prev);
    if (!keep) prev.clear();
}

}  // namespace

void TurnOffUIController::Awake()
{
    if (TurnOffUIController* other = current(); other != nullptr && other != this) {
        GetObject().GetWorld().Destroy(&GetObject());
        return;
    }
    current_ = this;
    GetObject().GetWorld().MarkPersistent(&GetObject());
}

void TurnOffUIController::Update()
{
    uv::World& world = GetObject().GetWorld();
    if (uv::input::WasKeyPressedThisFrame(world, uv::input::Key::F1)) ToggleControls();
    if (uv::input::WasKeyPressedThisFrame(world, uv::input::Key::F2)) ToggleInterface();
}

void TurnOffUIController::ToggleControls()
{
    if (OffControls) {
        TurnOn(PrevControls, OffUI);
        InputManager::IsTouch = true;
    } else {
        TurnOff(PrevControls, OffUI);
        InputManager::IsTouch = false;
    }
    OffControls = !OffControls;
}

void TurnOffUIController::ToggleInterface()
{
    if (OffUI) {
        TurnOn(PrevControls, OffControls);
    } else {
        // After F1 this call gets keep = true, so the name F1 stored is not overwritten by that of
        // the emptied interface.
        TurnOff(PrevControls, OffControls);
    }
    OffUI = !OffUI;
    // OffUI has already flipped, so !OffUI is the new visibility.
    if (PlayerManager* pm = PlayerManager::current()) pm->ShowHud(!OffUI);
    InputManager::IsTouch = !OffUI;
}
