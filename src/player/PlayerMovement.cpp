#include "player/PlayerMovement.h"

#include <algorithm>
#include <string>

#include "flow/ScriptsTools.h"
#include "input/InputManager.h"
#include "platform/animation.h"
#include "platform/feedback.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

using uv::input::CallbackContext;

PlayerMovement::~PlayerMovement() = default;

uv::Vec2 PlayerMovement::MapMovement(uv::Vec2 raw)
{
    if (raw.Length() > 1) raw = raw.Normalized();
    uv::Vec2 w{ScriptsTools::MapValues(raw.x, 0, 0.7f, 0, 1), ScriptsTools::MapValues(raw.y, 0, 0.7f, 0, 1)};
    if (w.Length() > 1) w = w.Normalized();
    return w;
}

void PlayerMovement::Move(float x, float y)
{
    if (PC != nullptr) PC->MovementDirection = MapMovement({x, y});
}

void PlayerMovement::Move(const CallbackContext& context)
{
    const uv::Vec2 v = context.ReadValue<uv::Vec2>();
    Move(v.x, v.y);
}

void PlayerMovement::EnterAttack(const CallbackContext&)
{
    if (PC != nullptr) PC->EnterAttackingState();
}

void PlayerMovement::EnterMinning(const CallbackContext&)
{
    if (PC != nullptr) PC->EnterMinningState();
}

void PlayerMovement::EnterDash(const CallbackContext&)
{
    if (PC != nullptr) PC->DashEntry();
}

void PlayerMovement::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    PC->MovementDirection = {};
    InputManager* input = InputManager::current();
    if (input == nullptr || !input->PlayerInput) {
        uv::log::Warn("PlayerMovement: no input map, the player cannot be moved");
    } else {
        InputMapping& map = *input->PlayerInput;
        map.UI().Disable();
        map.Player().Enable();
        map.Player().Movement().Disable();
        AddHandlers();
        // Enabling again reports a stick that is already held.
        map.Player().Movement().Enable();
        map.Player().Enable();
    }
    if (!GunPivot) GunPivot = PC->_playerAttacking->GunPivot;
}

void PlayerMovement::AddHandlers()
{
    handlers_.Clear();
    InputMapping& map = *InputManager::current()->PlayerInput;
    auto p = map.Player();
    PlayerController* pc = PC;
    auto move = [this](const CallbackContext& c) { Move(c); };
    handlers_.Add(p.Movement().started, move);
    handlers_.Add(p.Movement().performed, move);
    handlers_.Add(p.Movement().canceled, move);
    auto attack = [this](const CallbackContext& c) { EnterAttack(c); };
    handlers_.Add(p.Attack().started, attack);
    handlers_.Add(p.Attack().performed, attack);
    handlers_.Add(p.Mine().started, [this](const CallbackContext& c) { EnterMinning(c); });
    handlers_.Add(p.Dash().started, [this](const CallbackContext& c) { EnterDash(c); });
    handlers_.Add(p.SwapWeapons().started, [pc](const CallbackContext& c) { pc->SwapWeapons(c); });
    handlers_.Add(p.Menu().started, [pc](const CallbackContext& c) { pc->Menu(c); });
    handlers_.Add(p.Use().started, [pc](const CallbackContext& c) { pc->UseAction(c); });
    handlers_.Add(p.Pause().started, [pc](const CallbackContext& c) { pc->Pause(c); });
    handlers_.Add(p.Ulti().started, [](const CallbackContext&) {
        if (PlayerManager* pm = PlayerManager::current()) pm->TriggerUlti();
    });
}

void PlayerMovement::OnExitState()
{
    canIdleChange = true;
    canWalkChange = true;
    handlers_.Clear();
    // Only this state walks backwards: the next one starts with the walk playing forwards.
    SetReverse(false);
}

bool PlayerMovement::FacesRightWhileAiming(float lookdir)
{
    return lookdir >= -96.0f && lookdir <= 95.0f;
}

void PlayerMovement::SetReverse(bool reverse)
{
    if (PC == nullptr) return;
    uv::Animator* anim = PC->PlayerAnim;
    if (anim != nullptr && anim->HasParameter("IsReverse")) anim->SetBool("IsReverse", reverse);
}

void PlayerMovement::PhysicsUpdate()
{
    if (PC != nullptr) StepBody(*PC);
}

void PlayerMovement::StepBody(PlayerController& pc)
{
    // The touch joystick drives the player only once it has been touched after the last keyboard
    // or gamepad movement, so an untouched joystick never holds a desktop player still.
    if (InputManager* input = InputManager::current(); input != nullptr && input->MovementTakenByTouch()) {
        pc.MovementDirection = MapMovement(pc.TouchMove);
    }
    PlayerManager* pm = PlayerManager::current();
    const float speed = pm != nullptr ? pm->ActMovementSpeed : 0.0f;
    const uv::Vec2 step = pc.MovementDirection * (speed / 100.0f);
    if (pc.rb != nullptr) {
        pc.rb->MovePosition(pc.rb->Position() + step);
    } else {
        uv::Object& o = pc.GetObject();
        o.SetPosition(o.Position() + step);
    }
}

void PlayerMovement::StopRoutines()
{
    if (PC == nullptr) return;
    PC->StopStateRoutine(walk);
    PC->StopStateRoutine(idle);
}

void PlayerMovement::FrameUpdate()
{
    if (PC == nullptr) return;
    PC->RefreshTarget();
    uv::Object& player = PC->GetObject();
    uv::Animator* anim = PC->PlayerAnim;
    uv::Object* gun = GunPivot.Get();

    // Facing with the gun: with a target the player faces the aim and may walk backwards; without
    // one the gun follows the player's facing.
    const bool aiming = PC->ActToolType == AttackType::Range && PC->closestEnemyController != nullptr;
    if (aiming) {
        const bool facesRight = FacesRightWhileAiming(PC->lookdir);
        player.SetLocalScale(facesRight ? uv::Vec2{1, 1} : uv::Vec2{-1, 1});
        if (gun != nullptr) gun->SetLocalScale(facesRight ? uv::Vec2{1, 1} : uv::Vec2{-1, -1});
        const float x = PC->MovementDirection.x;
        const bool backwards = facesRight ? x < 0 : x > 0;
        SetReverse(backwards && anim != nullptr &&
                   anim->CurrentClipName().find("Caminata") != std::string::npos);
    } else {
        // A backwards walk ends with the target or with the gun put away.
        SetReverse(false);
        if (PC->ActToolType == AttackType::Range && gun != nullptr)
            gun->SetLocalScale(player.LocalScale().x >= 0 ? uv::Vec2{1, 1} : uv::Vec2{-1, -1});
    }
    if (gun != nullptr) gun->SetRotation(PC->lookdir);

    const float magnitude = PC->MovementDirection.Length();
    const bool actionRuns = static_cast<bool>(PC->ActAction);
    if (magnitude != 0) {
        PC->StopStateRoutine(idle);
        canIdleChange = true;
        uv::FeedbackPlayer* feedback = nullptr;
        if (PC->isRunning) {
            if (!actionRuns && anim != nullptr) anim->Play("Character_Corre_0");
            if (anim != nullptr) anim->speed = 1;
            feedback = PC->RunFeedback.Get();
        } else {
            if (canWalkChange && !actionRuns) walk = PC->StartStateRoutine(RandomWalk());
            if (anim != nullptr) {
                anim->speed =
                    std::min(ScriptsTools::MapValues(magnitude, 0, 0.7f, PC->walkMinAnimationSpeed, 1), 1.0f);
            }
            feedback = PC->WalkFeedback.Get();
        }
        if (feedback != nullptr) feedback->PlayFeedbacks();
        if (!aiming) {
            const uv::Vec2 d = PC->MovementDirection;
            if (d.x > 0)
                player.SetLocalScale({1, 1});
            else if (d.x < 0)
                player.SetLocalScale({-1, 1});
        }
    } else if (!actionRuns) {
        PC->StopStateRoutine(walk);
        canWalkChange = true;
        if (canIdleChange) {
            canIdleChange = false;
            idle = PC->StartStateRoutine(RandomIdle());
        }
    }
}

int PlayerMovement::SkinVariations(bool walking) const
{
    // The player's skin decides how many variations exist; without one, this state's own counts.
    PlayerManager* pm = PlayerManager::current();
    if (pm != nullptr && pm->ActSkin) return walking ? pm->ActSkin->WalkingVariations : pm->ActSkin->IdleVariations;
    return walking ? WalkingVariations : IdleVariations;
}

uv::Routine PlayerMovement::RandomWalk()
{
    canWalkChange = false;
    const float t = uv::Random::Range(walkMinTimeChange, walkMaxTimeChange);
    const int n = uv::Random::Range(0, std::max(SkinVariations(true), 1));
    if (PC != nullptr && PC->PlayerAnim != nullptr)
        PC->PlayerAnim->Play("Character_Caminata_" + std::to_string(n));
    co_await uv::WaitForSeconds{t};
    canWalkChange = true;
}

uv::Routine PlayerMovement::RandomIdle()
{
    canIdleChange = false;
    const float t = uv::Random::Range(idleMinTimeChange, idleMaxTimeChange);
    const int n = uv::Random::Range(0, std::max(SkinVariations(false), 1));
    if (PC != nullptr && PC->PlayerAnim != nullptr)
        PC->PlayerAnim->Play("Character_Idle_" + std::to_string(n));
    co_await uv::WaitForSeconds{t};
    canIdleChange = true;
}
