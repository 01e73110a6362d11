#pragma once
// Falling into a hole: the player slides a short way on along its movement, no longer blocked by
// anything, and dies when the slide reaches its end.
#include "platform/animation/feedback.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "player/IPlayerState.h"

namespace uv {
class Collider;
}

class PlayerFall : public IPlayerState {
public:
    PlayerController* PC = nullptr;
    /// How far the player slides into the hole along its movement direction.
    float FallDistance = 0.6f;
    /// Units per second.
    float FallSpeed = 2;
    uv::Ref<uv::FeedbackPlayer> FallFeedback;
    /// The player's body collider; a trigger while falling.
    uv::Ref<uv::Collider> PlayerCollision;
    /// The end point of the slide.
    uv::Vec2 FallDirection;
    bool isFalling = false;

    template <class V>
    void fields(V& v)
    {
        v("FallDistance", FallDistance);
        v("FallSpeed", FallSpeed);
        v("FallFeedback", FallFeedback);
        v("PlayerCollision", PlayerCollision);
    }

    void OnEnterState(PlayerController& controller) override;
    /// The slide, one frame of it.
    void FrameUpdate() override;
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
