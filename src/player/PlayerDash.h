#pragma once
// The dash: an impulse along the aim, on the dash layer so the player passes through what the dash
// passes, protected from damage until a moment after it ends, with the dash damage area of the
// tool in hand; the next dash is allowed after a cooldown counted from the start.
#include "platform/animation/feedback.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "player/IPlayerState.h"

class PlayerDash : public IPlayerState {
public:
    PlayerController* PC = nullptr;
    /// The object holding the player's hit box; on the dash layer while dashing.
    uv::ObjectRef PlayerObject;
    /// The object holding the player's body collider; on the dash layer too.
    uv::ObjectRef PlayerCollider;
    /// Seconds a dash lasts (kept between scenes with the player's lasting values).
    float DashTime = 0.2f;
    /// Impulse strength, taken from the player's stats on entry.
    float DashDistance = 0;
    float PostTimeInvencibility = 0.1f;
    float DashCooldown = 0.5f;
    uv::ObjectRef PickaxeDashCollider;
    uv::ObjectRef MeleeDashCollider;
    uv::Ref<uv::FeedbackPlayer> DashFeedback;

    template <class V>
    void fields(V& v)
    {
        v("PlayerObject", PlayerObject);
        v("PlayerCollider", PlayerCollider);
        v("DashTime", DashTime);
        v("PostTimeInvencibility", PostTimeInvencibility);
        v("DashCooldown", DashCooldown);
        v("PickaxeDashCollider", PickaxeDashCollider);
        v("MeleeDashCollider", MeleeDashCollider);
        v("DashFeedback", DashFeedback);
    }

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}

    /// Turns on the dash damage area of the tool in hand.
    void DashDamage();
    void TurnOffDashDamage();

private:
    uv::Routine Dash();
    uv::Routine DashCD();
    uv::Routine PostInvecibility();
};
