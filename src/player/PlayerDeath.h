#pragma once
// The death state: the death animation and effect. Nothing leaves it but a scene change; the death
// screen follows from the player's stats three seconds after the death.
#include "platform/animation/feedback.h"
#include "platform/core/handle.h"
#include "player/IPlayerState.h"

class PlayerDeath : public IPlayerState {
public:
    PlayerController* PC = nullptr;
    uv::Ref<uv::FeedbackPlayer> DeathFeedback;

    template <class V>
    void fields(V& v)
    {
        v("DeathFeedback", DeathFeedback);
    }

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
