/*
 * Runs an ability as two chained routines. ExecuteUlti applies the effect, empties the timer and
 * starts finishUlti, which waits out the duration, undoes the effect and starts CoolDown; that one
 * counts the timer back up to ActCooldown. Ending goes through UndoRunning, which works from what
 * was recorded at the start and not from what is equipped. The button is redrawn whenever the
 * timer or the equipped ability changes here.
 */
#include "player/PlayerUltiController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "player/PlayerManager.h"
#include "player/UltiButton.h"

UV_REGISTER_COMPONENT(PlayerUltiController);

void PlayerUltiController::operations(uv::Operations<PlayerUltiController>& ops)
{
    ops.Add("ExecuteUlti", &PlayerUltiController::ExecuteUlti);
}

void PlayerUltiController::Awake()
{
    // An ability set in the scene starts ready.
    if (ActUlti) ActCooldown = CooldownTimer = std::max(ActUlti->Cooldown, 0.0f);
    if (auto* feedback = UltiFeedback.Get()) feedback->Initialization(&GetObject());
}

void PlayerUltiController::OnEnable()
{
    // A cooldown cut short by the object going away goes on where it stopped.
    if (CooldownTimer < ActCooldown) coolDown_ = StartRoutine(CoolDown());
    ShowButton();
}

void PlayerUltiController::OnDisable()
{
    // The ability is undone here because finishUlti will not get to do it. Unless another ability
    // was equipped meanwhile, the timer still stands at 0, so the next OnEnable starts a full
    // cooldown.
    if (running_) {
        UndoRunning();
        running_ = false;
        uv::log::Info("Finish ulti");
    }
    CurrUlti = {};
    coolDown_ = {};
}

float PlayerUltiController::CooldownProgress() const
{
    // Without a cooldown there is nothing to divide by, so the fill is just empty while running
    // and full otherwise. With one, 2.5 s of 10 s gives 0.25.
    if (!ActUlti || ActCooldown <= 0) return running_ ? 0.0f : 1.0f;
    return std::clamp(CooldownTimer / ActCooldown, 0.0f, 1.0f);
}

void PlayerUltiController::ChangeUlti(const uv::AssetRef<Ulti>& ulti)
{
    ActUlti = ulti;
    // The old cooldown must stop before Ready fills the timer, or it would go on writing its own
    // steps over it. CurrUlti is left alone, so a running ability still ends by itself; the
    // cooldown it then starts finds the timer full and ends without waiting.
    StopRoutine(coolDown_);
    Ready();
}

void PlayerUltiController::Ready()
{
    ActCooldown = CooldownTimer = ActUlti ? std::max(ActUlti->Cooldown, 0.0f) : 0.0f;
    ShowButton();
}

void PlayerUltiController::ExecuteUlti()
{
    if (!ActUlti) return;
    uv::log::Info("Start ulti");
    PlayerManager* pm = PlayerManager::current();
    executed_ = ActUlti;
    appliedModifiers_.clear();
    float duration = std::max(ActUlti->Duration, 0.0f);
    const auto spawn = [&] {
        if (!ActUlti->ObjectToSpawn) {
            uv::log::Warn("PlayerUltiController: the ability '" + ActUlti->assetPath + "' has nothing to spawn");
            return;
        }
        uv::SpawnOptions options;
        options.position = GetObject().Position();
        options.rotation = 0.0f;
        options.scene = GetObject().Scene();
        SpawnedObject = uv::Spawn(ActUlti->ObjectToSpawn, options);
    };
    switch (ActUlti->ulti) {
        case Ultis::Spawn:
            spawn();
            break;
        case Ultis::StatChange:
            if (pm != nullptr) {
                pm->UpdatePlayerStats(ActUlti->StatsToChange, true);
                // Recorded only when the stats were really changed, so that UndoRunning takes back
                // nothing that was never added.
                appliedModifiers_ = ActUlti->StatsToChange;
            }
            break;
        case Ultis::Invencibility:
            if (pm != nullptr) pm->CanReciveDamage = false;
            protecting_ = true;
            break;
        case Ultis::Bombs:
            // The bomb runs and removes itself: the cooldown starts as soon as it is dropped.
            spawn();
            // A duration of 0 makes finishUlti skip its wait.
            duration = 0;
            break;
        case Ultis::none:
            break;
    }
    // Set before the button is drawn: with a cooldown of 0 the timer already equals ActCooldown,
    // and only this flag keeps the ability from showing as ready.
    running_ = true;
    CooldownTimer = 0;
    StopRoutine(coolDown_);
    ShowButton();
    if (auto* feedback = UltiFeedback.Get()) feedback->PlayFeedbacks();
    CurrUlti = StartRoutine(finishUlti(duration));
}

uv::Routine PlayerUltiController::finishUlti(float duration)
{
    if (duration > 0) co_await uv::WaitForSeconds{duration};
    UndoRunning();
    running_ = false;
    uv::log::Info("Finish ulti");
    CurrUlti = {};
    coolDown_ = StartRoutine(CoolDown());
}

void PlayerUltiController::UndoRunning()
{
    const Ulti* ran = executed_.get();
    PlayerManager* pm = PlayerManager::current();
    if (ran != nullptr) {
        switch (ran->ulti) {
            case Ultis::Invencibility:
                if (pm != nullptr) pm->CanReciveDamage = true;
                break;
            case Ultis::StatChange:
                if (pm != nullptr && !appliedModifiers_.empty()) pm->UpdatePlayerStats(appliedModifiers_, false);
                break;
            case Ultis::Spawn:
                // The spawned object may have gone by itself before the duration ended.
                if (uv::Object* spawned = SpawnedObject.Get(); spawned != nullptr && !spawned->IsDestroying()) {
                    GetObject().GetWorld().Destroy(spawned);
                }
                SpawnedObject = {};
                break;
            case Ultis::Bombs:
            case Ultis::none:
                break;
        }
    }
    // Cleared after the switch, which still reads the modifiers and reaches the ability through
    // executed_.
    appliedModifiers_.clear();
    protecting_ = false;
    executed_ = {};
}

uv::Routine PlayerUltiController::CoolDown()
{
    // The steps fall on whole tenths of game time from where the cooldown began, and the timer is
    // counted in whole steps: it lands on the cooldown exactly, and a cooldown of 1 s takes 1 s, not
    // ten waits that each end a frame late.
    const uv::Time& clock = GetObject().GetWorld().time();
    // A resumed cooldown keeps its place: with the timer at 0.3 and the clock at 50.0, steps is 3,
    // origin is 49.7 and the next step falls due at 50.1.
    int steps = static_cast<int>(std::lround(CooldownTimer / kCooldownStep));
    const double origin = clock.time - steps * static_cast<double>(kCooldownStep);
    while (CooldownTimer < ActCooldown) {
        const double due = origin + (steps + 1) * static_cast<double>(kCooldownStep);
        co_await uv::WaitUntil{[&clock, due] { return clock.time >= due - 1e-6; }};
        ++steps;
        // The last step is capped: a cooldown of 0.25 shows 0.1, 0.2 and then 0.25.
        CooldownTimer = std::min(static_cast<float>(steps) * kCooldownStep, ActCooldown);
        // isCooldown compares the two floats for equality, so a rounding remainder is snapped
        // away.
        if (std::fabs(CooldownTimer - ActCooldown) < 1e-4f) CooldownTimer = ActCooldown;
        ShowButton();
    }
    CooldownTimer = ActCooldown;
    coolDown_ = {};
    ShowButton();
}

void PlayerUltiController::ShowButton() const
{
    // Only the current player's controller draws on the one button.
    const PlayerManager* pm = PlayerManager::current();
    if (pm != nullptr && &pm->GetObject() != &GetObject()) return;
    UltiButton::Show(this);
}
