#include "cinematics/Dialogs.h"

#include "cinematics/CanvasDialogController.h"
#include "cinematics/CinematicController.h"
#include "flow/UIManager.h"
#include "platform/core/log.h"

void Dialogs::StartBehavior(CinematicController& controller)
{
    CC = &controller;
    if (UIManager* ui = UIManager::current()) ui->Load(UIManager::DIALOG_PANEL);
    CanvasDialogController* dialogs = CanvasDialogController::current();
    if (dialogs == nullptr) {
        // Nothing would ever end the dialog: the cinematic is not left waiting for it.
        uv::log::Error("Dialogs '" + name + "': no dialog canvas; the dialog is passed over");
        if (endCinematic) {
            controller.observer->TriggerFinish();
        } else {
            OnFinishDialog.Invoke();
        }
        return;
    }
    dialogs->ActDialogs = CinematicDialogs;
    dialogs->endCinematic = endCinematic;
    std::function<void()> onEnd;
    if (!endCinematic) {
        // The behaviour lives as long as its controller: the canvas may outlast both.
        uv::Ref<CinematicController> owner(&controller);
        onEnd = [owner, this] {
            if (owner.Get() != nullptr) OnFinishDialog.Invoke();
        };
    }
    dialogs->StartDialog(controller.observer, std::move(onEnd));
}

void Dialogs::FinishBehavior()
{
    if (CanvasDialogController* dialogs = CanvasDialogController::current()) dialogs->StopDialog();
}
