/*
 * Makes a floor button act as locked or unlocked according to the level progress. OnEnable
 * compares the floors, sets the button's look and installs one click listener that runs the
 * matching hook. The operations are what such hooks can call: SetFloor stores the choice in the
 * progress, SetScene aims the confirmation panel's scene change, and ShowLockedHint names the
 * floor still to be reached.
 */
#include "base/BiomeFloorSelector.h"

#include <string>

#include "base/BaseMessage.h"
#include "base/ConfirmationPanelController.h"
#include "flow/ChangeScene.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "progress/LevelsProgressManager.h"

UV_REGISTER_COMPONENT(BiomeFloorSelector);

void BiomeFloorSelector::operations(uv::Operations<BiomeFloorSelector>& ops)
{
    ops.Add("SetFloor", &BiomeFloorSelector::SetFloor);
    ops.Add("SetScene", &BiomeFloorSelector::SetScene);
    ops.Add("ShowLockedHint", &BiomeFloorSelector::ShowLockedHint);
}

void BiomeFloorSelector::OnEnable()
{
    const LevelsProgressManager* progress = LevelsProgressManager::current();
    const int32_t lastFloor = progress != nullptr ? progress->LastFloor : 0;
    // Without level progress lastFloor is 0, so any floor above 0 is locked. Reaching the floor
    // itself is enough: with a LastFloor of 10, floor 10 is open and floor 15 locked.
    locked_ = lastFloor < TargetFloor;
    if (uv::Object* cover = Locked.Get()) cover->SetActive(locked_);
    if (uv::Button* button = FloorButton.Get()) {
        // The click runs exactly one of the two hooks, whatever the button was authored with.
        button->onClick.calls.clear();
        // OnEnable runs at every showing, so a listener left from the last time would make one
        // click run the hook twice.
        button->onClick.RemoveAllListeners();
        uv::Ref<BiomeFloorSelector> self = this;
        button->onClick.AddListener([self] {
            BiomeFloorSelector* selector = self.Get();
            if (selector == nullptr) return;
            // Read at the click, not captured, so the hook follows the latest OnEnable.
            if (selector->locked_) {
                selector->IfLocked.Invoke();
            } else {
                selector->IfUnlocked.Invoke();
            }
        });
    }
    if (uv::Label* number = FloorNumber.Get()) {
        number->SetEnabled(!locked_);
        if (!locked_) number->SetText(std::to_string(TargetFloor));
    }
}

void BiomeFloorSelector::SetFloor()
{
    if (LevelsProgressManager* progress = LevelsProgressManager::current()) {
        progress->TargetFixedFloor = FixedFloorIndex;
        progress->TargetFloor = TargetFloor;
    } else {
        uv::log::Error("BiomeFloorSelector: no level progress, the starting floor is not kept");
    }
    // The panel shows the number even when there was no progress to store it in.
    if (ConfirmationPanelController* panel = ConfirmationPanelController::current()) panel->ShowFloor(TargetFloor);
}

void BiomeFloorSelector::SetScene()
{
    ConfirmationPanelController* panel = ConfirmationPanelController::current();
    // A missing panel and a panel without a scene change both end as null, so one check covers
    // them.
    ChangeScene* change = panel != nullptr ? panel->changeScene.Get() : nullptr;
    if (change == nullptr) {
        uv::log::Error("BiomeFloorSelector: no confirmation panel with a scene change to point at scene " +
                       std::to_string(scene));
        return;
    }
    change->SetScene(scene);
}

void BiomeFloorSelector::ShowLockedHint()
{
    // The message is looked for from this object upwards, so the button must sit beneath the
    // BaseMessage that shows its hint.
    BaseMessage* message = GetObject().GetComponentInParent<BaseMessage>();
    if (message == nullptr) {
        uv::log::Error("BiomeFloorSelector: no BaseMessage above floor " + std::to_string(TargetFloor) + " to show its hint");
        return;
    }
    message->ShowWith(std::string(kLockedHint), std::to_string(TargetFloor));
}
