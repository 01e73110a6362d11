#pragma once
// The hit reaction. The player's stats put the player here when a hit is accepted and take it back
// to movement after half of the invincibility time; no input is handled meanwhile.
#include "platform/animation/feedback.h"
#include "platform/core/handle.h"
#include "player/IPlayerState.h"

class PlayerDamage : public IPlayerState {
public:
    PlayerController* PC = nullptr;
    uv::Ref<uv::FeedbackPlayer> DamageFeedback;

    template <class V>
    void fields(V& v)
    {
        v("DamageFeedback", DamageFeedback);
    }

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
