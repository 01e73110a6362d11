#include "base/ConfirmationPanelController.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(ConfirmationPanelController);

void ConfirmationPanelController::operations(uv::Operations<ConfirmationPanelController>& ops)
{
    ops.Add("ShowFloor", &ConfirmationPanelController::ShowFloor);
    ops.Add("Show", &ConfirmationPanelController::Show);
    ops.Add("Hide", &ConfirmationPanelController::Hide);
}

void ConfirmationPanelController::Awake()
{
    init();
    if (current() == this) Hide();
}

void ConfirmationPanelController::ShowFloor(int floor)
{
    uv::Label* label = FloorNumber.Get();
    if (label == nullptr) return;
    std::string text = Question;
    const std::string number = std::to_string(floor);
    if (size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, number);
    } else {
        text = number;
    }
    label->SetText(text);
}

void ConfirmationPanelController::Show()
{
    GetObject().SetActive(true);
    // Keyboard and gamepad answer the question first (its first button: Confirm).
    if (auto* first = GetObject().GetComponentInChildren<uv::Selectable>()) uv::ui::SetFocus(GetObject().GetWorld(), first);
}

void ConfirmationPanelController::Hide()
{
    GetObject().SetActive(false);
}
