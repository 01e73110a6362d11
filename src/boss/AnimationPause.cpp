/*
 * Plays a single clip: OnEnterAction starts it, and its routine waits for a fixed time or the
 * state's length before EndAction asks for the next action.
 */
#include "boss/AnimationPause.h"

#include "boss/BossController.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"

UV_REGISTER_COMPONENT(AnimationPause);

void AnimationPause::OnEnterAction()
{
    NextClip();
    uv::log::Info("Animation");
}

uv::Routine AnimationPause::NextBehaviours(int32_t)
{
    PlayActionFeedback();
    PlayAnimation(AnimationToPlay);
    if (FixedTimeDuration) {
        co_await uv::WaitForEndOfFrame{};
        co_await uv::WaitForSeconds{Duration};
    } else {
        co_await WaitForClip(controller);
    }
    EndAction();
}
