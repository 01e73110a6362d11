#pragma once
// The player state for walking around with a tool in hand: maps the movement input to a direction,
// moves the body every fixed step, faces the player and the gun towards the aim, plays the walk,
// run and idle animations with random variation, and routes the gameplay inputs to the
// controller's state changes. The walking itself (mapping, body step, animation cycle) is the
// WalkCycle it shares with the base.
#include "platform/core/handle.h"
#include "platform/input/input.h"
#include "player/HoldOrToggle.h"
#include "player/IPlayerState.h"
#include "player/WalkCycle.h"

class PlayerMovement : public IPlayerState, public WalkCycle {
public:
    /// The pivot that carries the ranged weapon; taken from the attacking state when none is set.
    uv::ObjectRef GunPivot;

    template <class V>
    void fields(V& v)
    {
        VariationTimings::fields(v);
        v("WalkingVariations", WalkingVariations);
        v("IdleVariations", IdleVariations);
    }

    PlayerMovement() = default;
    ~PlayerMovement() override;

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override;
    void PhysicsUpdate() override;
    void OnExitState() override;

    /// With a gun and a target: whether the player faces right for an aim of `lookdir` degrees
    /// (the window -96..95 degrees; outside it the player faces left).
    static bool FacesRightWhileAiming(float lookdir);

    void EnterAttack(const uv::input::CallbackContext& context);
    void EnterMinning(const uv::input::CallbackContext& context);
    void EnterDash(const uv::input::CallbackContext& context);

private:
    void AddHandlers();
    /// In toggle mode only a press enters the attack: the hold's later "performed" of the press
    /// that switched attacking off must not switch it on again.
    HoldOrToggle attackMode_{Setting::AttackHold};
    /// Sets the animation parameter "IsReverse" (the walk played backwards), when the set has it.
    void SetReverse(bool reverse);
};
