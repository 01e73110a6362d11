#pragma once
// A pause between attacks (and the phase change): the boss plays an animation state for a fixed
// time or for the state's length, then goes on to its next action. Its feedback, when it has one,
// plays as it begins (the phase change's flash and roar).
#include <string>

#include "boss/BossAction.h"

class AnimationPause : public BossAction {
public:
    /// The animation state played.
    std::string AnimationToPlay;
    /// Waits Duration seconds when set, else the length of the state.
    bool FixedTimeDuration = false;
    float Duration = 0;

    template <class V>
    void fields(V& v)
    {
        BossAction::fields(v);
        v("AnimationToPlay", AnimationToPlay);
        v("FixedTimeDuration", FixedTimeDuration);
        v("Duration", Duration);
    }

    void OnEnterAction() override;

protected:
    uv::Routine NextBehaviours(int32_t clip) override;
};
