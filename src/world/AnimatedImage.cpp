/*
 * Looks up the animator's current state by name in its animation set and copies that state's
 * current frame into the Image. When a lookup fails, the Image keeps the sprite it had.
 */
#include "world/AnimatedImage.h"

#include "platform/animation/animation.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(AnimatedImage);

void AnimatedImage::Apply()
{
    const auto* animator = GetComponent<uv::Animator>();
    auto* image = GetComponent<uv::Image>();
    if (animator == nullptr || image == nullptr) return;
    const uv::AnimationSet* set = animator->GetAnimationSet();
    if (set == nullptr) return;
    const int state = set->FindState(animator->CurrentStateName());
    if (state < 0) return;
    const auto& frames = set->states[static_cast<size_t>(state)].clip.frames;
    const int frame = animator->CurrentFrame();
    // The frame number comes from the animator and the list from the set, so the index is checked
    // before use.
    if (frame < 0 || static_cast<size_t>(frame) >= frames.size()) return;
    image->sprite = frames[static_cast<size_t>(frame)];
}
