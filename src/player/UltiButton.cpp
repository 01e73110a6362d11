/*
 * Draws the ability button from a controller's state and passes clicks on to the player manager.
 * OnEnable publishes this object's image and button in the statics, and Show then writes to
 * whatever they hold, so a controller can redraw without knowing the button.
 */
#include "player/UltiButton.h"

#include "platform/core/object.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "player/PlayerUltiController.h"

UV_REGISTER_COMPONENT(UltiButton);

uv::Ref<uv::Image> UltiButton::ButtonFill;
uv::Ref<uv::Button> UltiButton::UltiButt;
bool UltiButton::shownReady_ = false;

namespace {

const PlayerUltiController* CurrentController()
{
    const PlayerManager* pm = PlayerManager::current();
    return pm != nullptr ? pm->GetComponent<PlayerUltiController>() : nullptr;
}

}  // namespace

void UltiButton::operations(uv::Operations<UltiButton>& ops)
{
    ops.Add("Press", &UltiButton::Press);
}

void UltiButton::OnEnable()
{
    ButtonFill = GetComponent<uv::Image>();
    UltiButt = GetComponent<uv::Button>();
    Show();
}

void UltiButton::Show(const PlayerUltiController* controller)
{
    // If no controller is found either, the fill is full but the button stays unusable and the
    // icon hidden.
    if (controller == nullptr) controller = CurrentController();
    const float progress = controller != nullptr ? controller->CooldownProgress() : 1.0f;
    const bool ready = controller != nullptr && controller->IsReady();
    if (uv::Image* fill = ButtonFill.Get()) {
        fill->SetFillAmount(progress);
        // Show is static, so it finds the icon through the component beside the published fill.
        if (auto* self = fill->GetComponent<UltiButton>()) {
            if (uv::Image* icon = self->Icon.Get()) {
                const Ulti* ulti = controller != nullptr ? controller->EquippedUlti() : nullptr;
                if (ulti != nullptr) icon->sprite = ulti->Sprite;
                icon->SetEnabled(ulti != nullptr);
                icon->color.a = ready ? 1.0f : 0.45f;
            }
        }
    }
    if (uv::Button* button = UltiButt.Get()) button->SetInteractable(ready);
    // Without a live fill image nothing is on show, so ready is not reported.
    shownReady_ = ready && ButtonFill.Get() != nullptr;
}

void UltiButton::Press()
{
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr || pm->PC == nullptr) return;
    // The Ulti input is heard only while walking; the button follows the same rule.
    if (pm->PC->ActState() != pm->PC->_playerMovementState.get()) return;
    pm->TriggerUlti();
}
