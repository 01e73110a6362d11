/*
 * Drives an action as a chain of clip routines that run on the boss's controller. OnEnterAction
 * calls NextClip, which plays the clip, raises actClip and starts NextBehaviours; a derived
 * routine then calls NextClip again or EndAction, which hands over to the controller. Without a
 * controller the helpers do nothing and StartActionRoutine gives an empty handle.
 */
#include "boss/BossAction.h"

#include <cmath>

#include "boss/BossController.h"
#include "platform/animation/animation.h"
#include "platform/core/object.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(BossAction);

void BossAction::Awake()
{
    controller = GetComponentInParent<BossController>(true);
    if (auto* f = ActionFeedback.Get()) {
        BossController* boss = controller.Get();
        f->Initialization(boss != nullptr ? &boss->GetObject() : &GetObject());
    }
    ActivationStep();
}

void BossAction::OnEnterAction() { NextClip(); }

void BossAction::OnExitAction() { actClip = 0; }

void BossAction::StopAction()
{
    if (BossController* boss = controller.Get()) boss->StopRoutine(behaviourLoop);
    behaviourLoop = {};
}

std::string BossAction::ClipState(int32_t clip) const
{
    return "Boss_Attack_" + std::to_string(ActionID) + "_" + std::to_string(clip);
}

void BossAction::NextClip()
{
    const int32_t clip = actClip;
    if (UseActionID) PlayAnimation(ClipState(clip));
    // The clip number moves on first: a routine that runs to its next clip at once must not play
    // this one again.
    actClip += 1;
    // The routine gets the number read before the increment: on entry that is 0, while actClip
    // already stands at 1.
    behaviourLoop = StartActionRoutine(NextBehaviours(clip));
}

uv::Routine BossAction::NextBehaviours(int32_t)
{
    co_await uv::NextFrame{};
}

uv::RoutineHandle BossAction::StartActionRoutine(uv::Routine routine, uv::StateRoutine kind)
{
    BossController* boss = controller.Get();
    return boss != nullptr ? boss->StartActionRoutine(std::move(routine), kind) : uv::RoutineHandle{};
}

uv::Routine BossAction::WaitForClip(uv::Ref<BossController> boss)
{
    co_await uv::WaitForEndOfFrame{};
    // The boss is looked up only after the wait, as it may be gone by then; without it or its
    // animator the second wait is 0 seconds.
    const BossController* b = boss.Get();
    const uv::Animator* anim = b != nullptr ? b->BossAnimations.Get() : nullptr;
    co_await uv::WaitForSeconds{anim != nullptr ? anim->CurrentStateLength() : 0.0f};
}

void BossAction::PlayAnimation(std::string_view state) const
{
    if (BossController* boss = controller.Get()) boss->PlayAnimation(state);
}

void BossAction::PlayActionFeedback() const
{
    if (auto* f = ActionFeedback.Get()) f->PlayFeedbacks();
}

void BossAction::EndAction() const
{
    if (BossController* boss = controller.Get()) boss->NextAction();
}

bool BossAction::PlayerPoint(uv::Vec2& out)
{
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return false;
    const uv::Object* hit = pm->PC != nullptr ? pm->PC->HitCollider.Get() : nullptr;
    out = hit != nullptr ? hit->Position() : pm->GetObject().Position();
    return true;
}

float BossAction::AngleBetween(uv::Vec2 a, uv::Vec2 b)
{
    // From (2, 3) to (1, 2) both differences are -1, which gives -135; two equal points give 0.
    return std::atan2(b.y - a.y, b.x - a.x) * uv::kRadToDeg;
}
