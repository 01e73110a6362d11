/*
 * Carries one scripted scene from its trigger to its finish. TriggerCinematic clears the
 * interface, subscribes to the observer and starts a routine that waits, takes hold of the player
 * and starts the behaviours. A timeout, a skip or a behaviour that ends the scene does not call
 * the finish itself but fires the observer, whose listener calls finishCinematic. The flags
 * hasTrigger and finished_ only go from false to true, so the scene runs at most once and late or
 * repeated signals are ignored.
 */
#include "cinematics/CinematicController.h"

#include <algorithm>

#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "input/InputMapping.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "player/PlayerHud.h"
#include "player/PlayerManager.h"
#include "progress/GameSaving.h"
#include "progress/SessionData.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(CinematicController);

namespace {
// Names the cinematic started last. A second one started during the first takes it over, which is
// why a controller compares it with itself before clearing it.
uv::Ref<CinematicController> running;

/// True while the HUD's canvas is shown.
bool HudShown(PlayerManager& pm)
{
    PlayerHud* hud = pm.Hud();
    uv::Object* canvas = hud != nullptr ? hud->HUDCanvas.Get() : nullptr;
    return canvas != nullptr && canvas->ActiveSelf();
}
}  // namespace

void CinematicController::operations(uv::Operations<CinematicController>& ops)
{
    ops.Add("TriggerCinematic", &CinematicController::TriggerCinematic);
    ops.Add("finishCinematic", &CinematicController::finishCinematic);
    ops.Add("Skip", &CinematicController::Skip);
}

CinematicController* CinematicController::Running() { return running.Get(); }

// An empty key or a missing session counts as not seen, so in both cases the cinematic plays.
bool CinematicController::Seen(const std::string& key)
{
    const SessionData* session = SessionData::current();
    if (key.empty() || session == nullptr) return false;
    return std::find(session->SeenCinematics.begin(), session->SeenCinematics.end(), key) != session->SeenCinematics.end();
}

void CinematicController::Awake()
{
    if (!observer) {
        // Without an authored one the cinematic still has a signal of its own (a time mode's end).
        observer.asset = std::make_shared<CinematicObserver>();
    }
}

void CinematicController::OnTriggerEnter(uv::Collider& other)
{
    const std::string_view tag = other.Tag();
    if (tag == Tags::PlayerHitBox && !hasTrigger) TriggerCinematic();
    if (!OnlyTriggerByPlayer && tag == Tags::EnemyHitBox && !hasTrigger) TriggerCinematic();
}

// The order matters: the listeners and the old HUD state must be in place before the routine can
// reach a behaviour that ends the scene.
void CinematicController::TriggerCinematic()
{
    if (hasTrigger) return;
    hasTrigger = true;
    if (Seen(SeenKey)) {
        uv::log::Info("cinematic " + GetObject().Name() + " was seen before");
        // Marks the scene finished without running it: later calls of Skip and finishCinematic
        // return at their guards, and OnCinematicEnd is not raised.
        finished_ = true;
        return;
    }
    uv::log::Info("cinematic " + GetObject().Name() + " starts");
    running = this;
    uv::Ref<CinematicController> self(this);
    // The observer is a shared asset that may outlive this controller, so the listener holds a
    // checked handle instead of a bare pointer.
    finishListener_ = observer->OnFinish.Add([self] {
        if (CinematicController* c = self.Get()) c->finishCinematic();
    });
    if (UIManager* ui = UIManager::current()) ui->Clean();
    if (PlayerManager* pm = PlayerManager::current()) {
        // Must be read before ShowHud(false), or the finish would take the HUD for hidden and
        // leave it so.
        hudWasShown_ = HudShown(*pm);
        if (pm->PC != nullptr && pm->PC->PlayerAnim != nullptr) pm->PC->PlayerAnim->Play("Character_Idle_0");
        pm->ShowHud(false);
    }
    ListenToCancel(true);
    cinematic = StartRoutine(EndMode == cinMode::trigger ? startCinematic() : StartCinematic());
}

uv::Routine CinematicController::startCinematic()
{
    co_await uv::WaitForSeconds{StartDelay};
    PlayerManager* pm = PlayerManager::current();
    PlayerController* pc = pm != nullptr ? pm->PC : nullptr;
    if (pc != nullptr && !pc->Machine().Is(PlayerStateId::Cinematic)) {
        // Read before EnterCinematicMode replaces it; Restore hands this state back.
        prevPlayerState = pc->Machine().Current();
        pc->EnterCinematicMode();
        // The walk of the behaviours sets positions: nothing of the last step's speed is kept.
        if (pc->rb != nullptr) pc->rb->SetVelocity({});
    }
    StartBehaviours();
}

// With StartDelay 1 and time 5 the behaviours start about 2 seconds after the trigger and the
// finish comes at about 6. When time is shorter than StartDelay, the finish stops the inner
// routine before any behaviour starts.
uv::Routine CinematicController::StartCinematic()
{
    co_await uv::WaitForSeconds{StartDelay};
    inner_ = StartRoutine(startCinematic());
    co_await uv::WaitForSeconds{time};
    observer->TriggerFinish();
}

// Each Delay counts from this call, not from the entry before it: delays of 0, 2 and 2 start the
// first behaviour now and the other two together 2 seconds later.
void CinematicController::StartBehaviours()
{
    behavioursStarted_ = true;
    for (const auto& behaviour : Behaviours) {
        if (behaviour->Delay > 0) {
            delayed_.push_back(StartRoutine(DelayedStart(behaviour.get())));
        } else {
            behaviour->StartBehavior(*this);
        }
        // A behaviour may end the cinematic at once (an empty dialog): the rest never starts.
        if (finished_) return;
    }
}

// The pointer is borrowed from an entry of Behaviours, so the list must keep that entry while the
// wait lasts.
uv::Routine CinematicController::DelayedStart(CinematicBehaviour* behaviour)
{
    co_await uv::WaitForSeconds{behaviour->Delay};
    if (!finished_) behaviour->StartBehavior(*this);
}

void CinematicController::finishCinematic()
{
    if (!hasTrigger || finished_) return;
    // Set before anything is undone, so that a signal fired by one of the steps below returns at
    // the guard instead of finishing twice.
    finished_ = true;
    uv::log::Info("cinematic " + GetObject().Name() + " ends");
    StopRoutine(cinematic);
    StopRoutine(inner_);
    for (uv::RoutineHandle& handle : delayed_) StopRoutine(handle);
    delayed_.clear();
    // Runs for the whole list, including behaviours whose delay had not passed, so a
    // FinishBehavior has to cope with never having been started.
    for (const auto& behaviour : Behaviours) behaviour->FinishBehavior();
    Restore();
    ListenToCancel(false);
    observer->OnFinish.Remove(finishListener_);
    if (running.Get() == this) running = uv::Ref<CinematicController>();
    if (!SeenKey.empty()) {
        if (SessionData* session = SessionData::current(); session != nullptr && !Seen(SeenKey)) {
            // The key goes into the session before SaveGame, so that the save can include it.
            session->SeenCinematics.push_back(SeenKey);
            GameSaving::SaveGame();
        }
    }
    // Comes last, so a hook that starts another cinematic finds the player given back and
    // `running` already free.
    OnCinematicEnd.Invoke();
}

void CinematicController::Restore()
{
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) {
        prevPlayerState.reset();
        return;
    }
    PlayerController* pc = pm->PC;
    // Only a player still held by the cinematic is given back its state (not one that died in it).
    if (pc != nullptr && prevPlayerState && pc->Machine().Is(PlayerStateId::Cinematic))
        pc->ActState(pc->StateObject(*prevPlayerState));
    prevPlayerState.reset();
    if (hudWasShown_) pm->ShowHud(true);
    // The touch controls of where the player is: the base's walk-only stick or the mine's set.
    if (UIManager* ui = UIManager::current()) ui->Load(pm->inBiome ? UIManager::ON_SCREEN_JOYSTICK : UIManager::ONLY_JOYSTICK);
}

void CinematicController::Skip()
{
    if (!canSkip || !hasTrigger || finished_) return;
    skipAsked_ = true;
}

void CinematicController::Update()
{
    // The skip is carried out here, after the input of the frame: the same Escape that skipped must
    // not reach the pause of the player given back its walking state.
    if (!skipAsked_) return;
    skipAsked_ = false;
    // The scene may have ended by itself between the request and this frame.
    if (finished_) return;
    uv::log::Info("cinematic " + GetObject().Name() + " skipped");
    // Goes through the observer, so its other listeners hear of a skip just as they hear of a
    // normal end.
    observer->TriggerFinish();
}

// Does nothing without an input manager. Asking twice to listen keeps the first subscription, so
// one Cancel does not call Skip twice.
void CinematicController::ListenToCancel(bool listen)
{
    InputManager* input = InputManager::current();
    if (input == nullptr || !input->PlayerInput) return;
    auto ui = input->PlayerInput->UI();
    if (listen) {
        if (cancelListener_) return;
        uv::Ref<CinematicController> self(this);
        cancelListener_ = ui.Cancel().started.Add([self](const uv::input::CallbackContext&) {
            if (CinematicController* c = self.Get()) c->Skip();
        });
        if (!ui.enabled()) ui.Enable();
    } else {
        ui.Cancel().started.Remove(cancelListener_);
    }
}

void CinematicController::OnDestroy()
{
    ListenToCancel(false);
    if (observer) observer->OnFinish.Remove(finishListener_);
    if (running.Get() == this) running = uv::Ref<CinematicController>();
}
