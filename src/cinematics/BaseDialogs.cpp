/*
 * Runs one conversation at a time, with talking_ marking it as under way. StartDialog lays the
 * overlay, listens to the observer, holds the player and hands the lines to the canvas; the
 * observer's signal leads back to EndDialog, which undoes those steps.
 */
#include "cinematics/BaseDialogs.h"

#include "cinematics/CanvasDialogController.h"
#include "flow/UIManager.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(BaseDialogs);

void BaseDialogs::operations(uv::Operations<BaseDialogs>& ops)
{
    ops.Add("StartDialog", &BaseDialogs::StartDialog);
    ops.Add("EndDialog", &BaseDialogs::EndDialog);
}

void BaseDialogs::Awake()
{
    if (!observer) observer.asset = std::make_shared<CinematicObserver>();
}

void BaseDialogs::StartDialog()
{
    if (talking_) return;
    UIManager* ui = UIManager::current();
    if (ui == nullptr) {
        uv::log::Warn("BaseDialogs on " + GetObject().Name() + ": no interface manager; no conversation");
        return;
    }
    // Loaded before the canvas is looked up, since the dialog controller is current only while its
    // canvas is shown.
    ui->LoadAditive(UIManager::DIALOG_PANEL);
    CanvasDialogController* dialogs = CanvasDialogController::current();
    if (dialogs == nullptr) {
        uv::log::Error("BaseDialogs on " + GetObject().Name() + ": no dialog canvas; no conversation");
        ui->CloseAditive();
        return;
    }
    talking_ = true;
    uv::Ref<BaseDialogs> self(this);
    listener_ = observer->OnFinish.Add([self] {
        if (BaseDialogs* b = self.Get()) b->EndDialog();
    });
    PlayerManager* pm = PlayerManager::current();
    PlayerController* pc = pm != nullptr ? pm->PC : nullptr;
    // A player already in the Cinematic state is left alone: prevPlayerState stays empty, so
    // EndDialog restores nothing.
    if (pc != nullptr && !pc->Machine().Is(PlayerStateId::Cinematic)) {
        prevPlayerState = pc->Machine().Current();
        pc->EnterCinematicMode();
        if (pc->rb != nullptr) pc->rb->SetVelocity({});
    }
    dialogs->ActDialogs = NpcDialogs;
    dialogs->endCinematic = true;
    // Comes last because a dialog without lines ends inside this call, when the listener and the
    // saved state must already be in place.
    dialogs->StartDialog(observer);
}

void BaseDialogs::EndDialog()
{
    if (!talking_) return;
    talking_ = false;
    observer->OnFinish.Remove(listener_);
    PlayerManager* pm = PlayerManager::current();
    PlayerController* pc = pm != nullptr ? pm->PC : nullptr;
    if (pc != nullptr && prevPlayerState && pc->Machine().Is(PlayerStateId::Cinematic))
        pc->ActState(pc->StateObject(*prevPlayerState));
    prevPlayerState.reset();
    if (UIManager* ui = UIManager::current()) ui->CloseAditive();
}

void BaseDialogs::OnDestroy()
{
    if (observer) observer->OnFinish.Remove(listener_);
}
