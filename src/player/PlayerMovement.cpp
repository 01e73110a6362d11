#include "player/PlayerMovement.h"

#include <string>

#include "input/InputManager.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/Facing.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

using uv::input::CallbackContext;

PlayerMovement::~PlayerMovement() = default;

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
    if (InputMapping* map = BeginWalking(controller, "PlayerMovement")) {
        map->UI().Disable();
        map->Player().Enable();
        map->Player().Movement().Disable();
        AddHandlers();
        // Enabling again reports a stick that is already held.
        map->Player().Movement().Enable();
        map->Player().Enable();
    }
    if (!GunPivot) GunPivot = PC->_playerAttacking->GunPivot;
}

void PlayerMovement::AddHandlers()
{
    handlers_.Clear();
    AddWalkHandlers();
    auto p = InputManager::current()->PlayerInput->Player();
    auto attack = [this](const CallbackContext& c) { EnterAttack(c); };
    handlers_.Add(p.Attack().started, attack);
    handlers_.Add(p.Attack().performed, [this](const CallbackContext& c) {
        if (attackMode_.Holds()) EnterAttack(c);
    });
    handlers_.Add(p.Mine().started, [this](const CallbackContext& c) { EnterMinning(c); });
    handlers_.Add(p.Dash().started, [this](const CallbackContext& c) { EnterDash(c); });
    handlers_.Add(p.Ulti().started, [](const CallbackContext&) {
        if (PlayerManager* pm = PlayerManager::current()) pm->TriggerUlti();
    });
}

void PlayerMovement::OnExitState()
{
    // The walk and idle variations outlive the state: stopped here, so that none is left holding
    // this state's flags when it is entered again (a second would start) or replaced after mining.
    StopRoutines();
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
        Facing::TowardsAim(player, gun, facesRight);
        const float x = PC->MovementDirection.x;
        const bool backwards = facesRight ? x < 0 : x > 0;
        SetReverse(backwards && anim != nullptr &&
                   anim->CurrentClipName().find("Caminata") != std::string::npos);
    } else {
        // A backwards walk ends with the target or with the gun put away.
        SetReverse(false);
        if (PC->ActToolType == AttackType::Range) Facing::GunFollowsPlayer(player, gun);
    }
    if (gun != nullptr) gun->SetRotation(PC->lookdir);

    AnimateWalk(!aiming);
}
