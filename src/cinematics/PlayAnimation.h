#pragma once
// A cinematic behaviour that plays an animation state on a target (its own animator or the first
// one below it) when the cinematic starts, and another one when it finishes. The states are named
// directly (type name) or by the clip they play (type clip: the first state playing that clip). An
// empty name plays nothing.
#include <cstdint>
#include <string>

#include "cinematics/CinematicBehaviour.h"
#include "platform/animation/animation.h"
#include "platform/content/enum_names.h"
#include "platform/core/handle.h"

class PlayAnimation : public BehaviourFields<PlayAnimation> {
public:
    static constexpr const char* kTypeName = "PlayAnimation";
    enum class AnimationType : int32_t { none = 0, name = 1, clip = 2 };

    uv::ObjectRef Target;
    AnimationType type = AnimationType::name;
    std::string StartAnimationName;
    std::string StartClip;
    std::string FinishAnimationName;
    std::string FinishClip;

    template <class V>
    void fields(V& v)
    {
        v("Target", Target);
        v("type", type);
        v("StartAnimationName", StartAnimationName);
        v("StartClip", StartClip);
        v("FinishAnimationName", FinishAnimationName);
        v("FinishClip", FinishClip);
    }

    const char* TypeName() const override { return kTypeName; }
    void StartBehavior(CinematicController& controller) override;
    void FinishBehavior() override;

private:
    uv::Ref<uv::Animator> animator_;
};

namespace uv {
template <>
struct EnumNames<PlayAnimation::AnimationType> {
    static constexpr EnumName<PlayAnimation::AnimationType> kNames[] = {{"none", PlayAnimation::AnimationType::none},
                                                                       {"name", PlayAnimation::AnimationType::name},
                                                                       {"clip", PlayAnimation::AnimationType::clip}};
};
}  // namespace uv
