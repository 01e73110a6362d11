/*
 * Plays one animation state at the start of a cinematic and another at its finish. StartBehavior
 * finds the animator and settles both state names; FinishBehavior relies on them, and plays
 * nothing if the start never ran or the animator is gone.
 */
#include "cinematics/PlayAnimation.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace {
/// The name of the first state of the set that plays `clip` ("" when none does).
std::string StateOfClip(const uv::Animator& animator, const std::string& clip)
{
    const uv::AnimationSet* set = animator.GetAnimationSet();
    if (set == nullptr || clip.empty()) return {};
    for (const uv::AnimationState& state : set->states) {
        if (state.clip.name == clip) return state.name;
    }
    return {};
}
}  // namespace

void PlayAnimation::StartBehavior(CinematicController& controller)
{
    CC = &controller;
    uv::Object* target = Target.Get();
    auto* animator = target != nullptr ? target->GetComponentInChildren<uv::Animator>() : nullptr;
    animator_ = animator;
    if (animator == nullptr) {
        uv::log::Warn("PlayAnimation '" + name + "': no animator on the target");
        return;
    }
    if (type == AnimationType::clip) {
        // In clip mode the names found here overwrite the authored ones, and a clip that no state
        // plays leaves an empty name, which is then not played.
        StartAnimationName = StateOfClip(*animator, StartClip);
        FinishAnimationName = StateOfClip(*animator, FinishClip);
    }
    if (type != AnimationType::none && !StartAnimationName.empty()) animator->Play(StartAnimationName, true);
}

void PlayAnimation::FinishBehavior()
{
    uv::Animator* animator = animator_.Get();
    if (animator != nullptr && type != AnimationType::none && !FinishAnimationName.empty())
        animator->Play(FinishAnimationName, true);
}
