/*
 * Runs the mining state: OnEnterState binds the input and requests mining, FrameUpdate starts one
 * Mining routine at a time, and BackToMovement hands the controller a new walking state. The
 * controller's canAttack is the lock between swings: FrameUpdate takes it and the routine gives it
 * back when it finishes. ChangePickaxe works outside the state too, so it may run before any entry
 * has set PC.
 */
#include "player/Minning.h"

#include "input/InputManager.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "player/PlayerMovement.h"
#include "player/WeaponVisuals.h"

using uv::input::CallbackContext;

// Defined here, where PlayerMovement is a complete type; the header only forward-declares it, and
// the unique_ptr member needs the full type to destroy it.
Minning::Minning() = default;
Minning::~Minning() = default;

PlayerController* Minning::Controller()
{
    if (PC == nullptr) {
        if (PlayerManager* pm = PlayerManager::current()) PC = pm->PC;
    }
    return PC;
}

void Minning::ChangePickaxe(const uv::AssetRef<Pickaxe>& p)
{
    PlayerController* pc = Controller();
    // Hidden before the check, so that taking the pickaxe away also leaves the pivot hidden.
    WeaponVisuals::Show(PickaxePivot, false);
    if (!p) {
        _actPickaxe = {};
        if (pc != nullptr) pc->ActToolType = AttackType::none;
        return;
    }
    if (pc != nullptr) pc->_playerAttacking->HideWeaponPivot();
    _actPickaxe = p;
    if (auto* area = PickaxeArea.Get()) area->weapon = uv::AssetRef<Weapon>{p.asset};
    if (pc != nullptr) pc->ActToolType = AttackType::Pickaxe;

    // Cleared first, so that no effect of the previous visual stays referenced when Replace
    // returns none.
    MiningFeedback = nullptr;
    if (uv::Object* visual = WeaponVisuals::Replace(PickaxePivot, p->WeaponObject)) {
        MiningFeedback = visual->GetComponentInChildren<uv::FeedbackPlayer>(true);
        if (auto* f = MiningFeedback.Get()) f->Initialization();
    }
    PlayerController::SetSpeedFactor(p->HoldingDebuffSpeed);
    WeaponVisuals::Show(PickaxePivot, true);
}

void Minning::OnEnterState(PlayerController& controller)
{
    // Another action's routine is stopped midway and cannot free canAttack itself, so it is freed
    // here. A swing of this state's own is left running, because its end does that.
    if (controller.ActAction && controller.ActAction != mining) {
        controller.StopStateRoutine(controller.ActAction);
        controller.ActAction = {};
        controller.canAttack = true;
    }
    controller.DestroyBlur();
    PC = &controller;

    PC->_playerAttacking->HideWeaponPivot();
    WeaponVisuals::Show(PickaxePivot, true);

    // Entering again without an exit would otherwise add each handler twice.
    handlers_.Clear();
    if (InputManager* input = InputManager::current(); input != nullptr && input->PlayerInput) {
        auto p = input->PlayerInput->Player();
        auto move = [this](const CallbackContext& c) { Move(c); };
        handlers_.Add(p.Movement().started, move);
        handlers_.Add(p.Movement().performed, move);
        handlers_.Add(p.Movement().canceled, move);
        // In hold mode the release leaves the state. In toggle mode the release is ignored and the
        // next press, handled below, leaves it.
        handlers_.Add(p.Mine().canceled, [this](const CallbackContext& c) {
            if (mode_.Holds()) BackToMovement(c);
        });
        handlers_.Add(p.Mine().started, [this](const CallbackContext& c) {
            if (!mode_.Holds()) BackToMovement(c);
        });
        // Switched to hold while mining with the button up: that is a release.
        mode_.OnChanged = [this](bool holds) {
            InputManager* im = InputManager::current();
            if (holds && im != nullptr && im->PlayerInput && !im->PlayerInput->Player().Mine().IsPressed())
                BackToMovement({});
        };
        handlers_.Add(p.Dash().started, [this](const CallbackContext& c) { EnterDash(c); });
    } else {
        uv::log::Warn("Minning: no input map, Mine cannot be released");
    }

    // The reload routine is cut short here, so the reloading flag is cleared by hand.
    PC->StopStateRoutine(PC->relodanim);
    PC->_playerAttacking->isReloading(false);

    PC->ActToolType = AttackType::Pickaxe;
    if (auto* f = MiningFeedback.Get()) f->Initialization();
    // Entered with Mine pressed: mining is wanted even while the tail of an earlier swing runs
    // (that swing's end frees the next one).
    isMinning = true;
}

void Minning::OnExitState()
{
    handlers_.Clear();
    // The callback would otherwise call BackToMovement on a settings change while another state is
    // current.
    mode_.OnChanged = nullptr;
    if (PC != nullptr) PC->DestroyBlur(false);
}

void Minning::Move(float x, float y)
{
    if (PC != nullptr) PC->MovementDirection = PlayerMovement::MapMovement({x, y});
}

void Minning::Move(const CallbackContext& context)
{
    const uv::Vec2 v = context.ReadValue<uv::Vec2>();
    Move(v.x, v.y);
}

void Minning::EnterDash(const CallbackContext&)
{
    if (PC != nullptr) PC->DashEntry();
}

void Minning::PhysicsUpdate()
{
    if (PC != nullptr) PlayerMovement::StepBody(*PC);
}

void Minning::FrameUpdate()
{
    if (PC == nullptr) return;
    const uv::Vec2 d = PC->MovementDirection;
    if (d != uv::Vec2{}) PC->GetObject().SetLocalScale({d.x > 0 ? 1.0f : -1.0f, 1});
    // Taking canAttack before the routine starts keeps later frames from starting a second swing
    // over this one.
    if (isMinning && PC->canAttack && _actPickaxe) {
        PC->canAttack = false;
        PlayerController::SetSpeedFactor(_actPickaxe->UsingDebuffSpeed);
        mining = PC->StartStateRoutine(Mining());
        PC->ActAction = mining;
    }
}

uv::Routine Minning::Mining()
{
    // The pickaxe of this swing, kept for its whole length even if another is equipped meanwhile.
    const uv::AssetRef<Pickaxe> pick = _actPickaxe;
    PlayerController* pc = PC;
    const PlayerManager* pm = PlayerManager::current();
    // canAttack was already taken by FrameUpdate, so even this early way out must give it back, or
    // no further swing could start.
    if (!pick || pc == nullptr || pm == nullptr) {
        if (pc != nullptr) {
            pc->canAttack = true;
            pc->ActAction = {};
        }
        co_return;
    }
    uv::Animator* anim = pc->PlayerAnim;
    // A swing needs more stamina than it costs: with a cost of 10, a player at 10 is refused and
    // one at 11 swings. After a refusal isMinning stays true, so FrameUpdate tries again and
    // mining resumes once stamina suffices.
    if (pick->StaminaUsage >= pm->ActPlayerStamina()) {
        if (anim != nullptr)
            anim->Play(pc->MovementDirection != uv::Vec2{} ? "Character_Caminata_0" : "Character_Idle_0");
        pc->canAttack = true;
        pc->ActAction = {};
        PlayerController::SetSpeedFactor(pick->HoldingDebuffSpeed);
        co_return;
    }
    // From the start every swing, so that the clip's hit window falls inside this swing's hit phase.
    if (anim != nullptr) anim->Play("Character_Minando_0", true);
    co_await uv::WaitForSeconds{pick->PrePickaxeTime};

    // The hit phase starts only after the wind-up. Stamina is paid here, so a swing stopped during
    // the wind-up costs nothing.
    if (auto* area = PickaxeArea.Get()) area->WakeUp();
    if (auto* f = MiningFeedback.Get()) f->PlayFeedbacks();
    // Looked up again, because the manager found at the start may have gone during the wait.
    if (PlayerManager* manager = PlayerManager::current()) manager->ReduceStamina(pick->StaminaUsage);
    pc->ShowBlur(pick->BlurWeapon);
    co_await uv::WaitForSeconds{pick->PickaxeTime};

    pc->DestroyBlur();
    // The pause still belongs to the swing: times of 0.2, 0.3 and 0.1 seconds keep canAttack taken
    // for at least 0.6 seconds.
    co_await uv::WaitForSeconds{pick->UseDelay};

    PlayerController::SetSpeedFactor(pick->HoldingDebuffSpeed);
    pc->ActAction = {};
    // With isMinning still true, FrameUpdate can now start the next swing; after a release it
    // stays false and the swings end here.
    pc->canAttack = true;
}

void Minning::BackToMovement(const CallbackContext&)
{
    // Stops new swings only; a swing already running is not cancelled here and may still finish
    // its waits.
    isMinning = false;
    if (PC == nullptr) return;
    PC->DestroyBlur();
    if (auto* area = PickaxeArea.Get()) area->SetColliderEnabled(false);
    // A walking state of its own, with the construction settings, not the controller's.
    auto next = std::make_unique<PlayerMovement>();
    // The controller gets a plain pointer while this object keeps ownership. The previous walking
    // state is stopped and destroyed only after the switch, so that it does not vanish while the
    // controller may still refer to it.
    PC->ActState(next.get());
    if (releasedMovement_) releasedMovement_->StopRoutines();
    releasedMovement_ = std::move(next);
}
