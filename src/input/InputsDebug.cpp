/*
 * Forces one control scheme for testing, frame by frame. Update turns ActiveInput into binding
 * groups through Groups, puts them on the player's action asset as a mask, then loads or destroys
 * the joystick canvas held by UIManager. With UseDebug off it touches nothing, so a mask set
 * earlier is not taken off here.
 */
#include "input/InputsDebug.h"

#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

UV_REGISTER_COMPONENT(InputsDebug);

const char* InputsDebug::Groups(Input input)
{
    switch (input) {
        case Input::All: return "Keyboard;Gamepad;Touch";
        case Input::Screen: return "Touch";
        case Input::Keyboard: return "Keyboard";
        case Input::Gamepad: return "GamePad";
    }
    return "";
}

void InputsDebug::Update()
{
    if (!UseDebug) return;
    const char* groups = Groups(ActiveInput);
    if (*groups == '\0') return;
    InputManager* input = InputManager::current();
    if (input != nullptr && input->PlayerInput != nullptr) {
        if (uv::input::ActionAsset* asset = input->PlayerInput->asset()) {
            const uv::input::BindingMask mask = uv::input::BindingMask::FromGroups(groups);
            if (asset->GetBindingMask() != mask) asset->SetBindingMask(mask);
        }
    }
    UIManager* ui = UIManager::current();
    if (ui == nullptr) return;
    uv::Object* shown = ui->ActCanvas.Get();
    if (ActiveInput == Input::All || ActiveInput == Input::Screen) {
        // Loads only when no canvas is shown, so another canvas is left alone.
        if (shown == nullptr) ui->Load(kJoystickCanvas);
    } else if (shown != nullptr && shown->Name() == std::string(kJoystickCanvas) + "(Clone)") {
        GetObject().GetWorld().Destroy(shown);
        // With ActCanvas emptied, a later switch to All or Screen finds no canvas and loads the
        // joystick again.
        ui->ActCanvas = {};
        ui->CanvasName.clear();
    }
}
