/*
 * Turns a held button into a single skip of the running dialog. Each frame Update asks Held, adds
 * up the time, redraws the fill and, once the limit is reached, calls Skip on the current dialog
 * canvas.
 */
#include "cinematics/DialogButton.h"

#include <algorithm>

#include "cinematics/CanvasDialogController.h"
#include "input/InputManager.h"
#include "input/InputMapping.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(DialogButton);

bool DialogButton::Held() const
{
    if (const uv::Button* button = Button.Get(); button != nullptr && button->State() == uv::SelectionState::Pressed)
        return true;
    const InputManager* input = InputManager::current();
    if (input == nullptr || !input->PlayerInput) return false;
    const auto ui = input->PlayerInput->UI();
    return ui.enabled() && ui.Submit().IsPressed();
}

void DialogButton::Update()
{
    if (!Held()) {
        heldFor_ = 0;
        skipped_ = false;
        ShowFill();
        return;
    }
    heldFor_ += GetObject().GetWorld().time().unscaledDeltaTime;
    ShowFill();
    // With HoldSeconds 1, a hold of 0.25 seconds fills a quarter; at 1 second it skips, and
    // skipped_ blocks a repeat until the release clears it.
    if (skipped_ || heldFor_ < HoldSeconds) return;
    skipped_ = true;
    if (CanvasDialogController* dialogs = CanvasDialogController::current()) dialogs->Skip();
}

void DialogButton::ShowFill()
{
    // The test for zero avoids a division by zero; such a button skips on its first held frame and
    // shows no fill.
    if (uv::Image* fill = HoldFill.Get()) fill->SetFillAmount(HoldSeconds > 0 ? std::min(heldFor_ / HoldSeconds, 1.0f) : 0);
}

void DialogButton::OnDisable()
{
    heldFor_ = 0;
    skipped_ = false;
}
