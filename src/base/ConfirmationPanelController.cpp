/*
 * Asks about one lift floor and holds the interface focus while the question is open. ShowFloor
 * stores the number and ShowQuestion writes the text, which the language listener also does; Show
 * and Hide only switch the panel and the focus hold, so a new floor needs its own ShowFloor call.
 */
#include "base/ConfirmationPanelController.h"

#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/core/log.h"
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

void ConfirmationPanelController::OnEnable()
{
    uv::Ref<ConfirmationPanelController> self(this);
    // The listener holds a Ref and not a bare pointer, so a call after the panel is gone finds
    // null. With floor_ still 0 there is no question to translate.
    languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
        if (ConfirmationPanelController* panel = self.Get(); panel != nullptr && panel->floor_ > 0) panel->ShowQuestion();
    });
}

void ConfirmationPanelController::OnDisable()
{
    Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_);
    // Released here as well as in Hide, for a panel that is switched off without Hide being
    // called.
    focusHold_.Release();
}

void ConfirmationPanelController::ShowFloor(int floor)
{
    floor_ = floor;
    ShowQuestion();
}

void ConfirmationPanelController::ShowQuestion()
{
    uv::Label* label = FloorNumber.Get();
    if (label == nullptr) return;
    const std::string number = std::to_string(floor_);
    const std::optional<std::string> question = Corvanel::Localization::FindText(Question);
    // A question without its number would hide which floor it asks about.
    if (!question || question->find("{0}") == std::string::npos) {
        uv::log::Warn("ConfirmationPanelController: the language has no question with {0} for '" + Question +
                      "'; showing the floor number alone");
        label->SetText(number);
        return;
    }
    // With floor 5 and the text "Go down to floor {0}?" the label reads "Go down to floor 5?".
    label->SetText(Corvanel::Localization::Format(*question, {number}));
}

void ConfirmationPanelController::Show()
{
    GetObject().SetActive(true);
    // The floor buttons stay visible behind the question but cannot be reached.
    focusHold_.Hold(GetObject());
    // Keyboard and gamepad answer the question first (its first button: Confirm).
    if (auto* first = GetObject().GetComponentInChildren<uv::Selectable>()) uv::ui::SetFocus(GetObject().GetWorld(), first);
}

void ConfirmationPanelController::Hide()
{
    focusHold_.Release();
    GetObject().SetActive(false);
}
