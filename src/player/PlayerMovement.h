#pragma once
// The player state for walking around with a tool in hand: maps the movement input to a direction,
// moves the body every fixed step, faces the player and the gun towards the aim, plays the walk,
// run and idle animations with random variation, and routes the gameplay inputs to the
// controller's state changes.
#include <vector>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "player/IPlayerState.h"
#include "player/InputHandlers.h"
#include "player/VariationTimings.h"

class InputMapping;

class PlayerMovement : public IPlayerState, public VariationTimings {
public:
    /// The owner, stored on entry.
    PlayerController* PC = nullptr;
    /// The pivot that carries the ranged weapon; taken from the attacking state when none is set.
    uv::ObjectRef GunPivot;
    uv::RoutineHandle walk;
    uv::RoutineHandle idle;

    /// Walk and idle variation counts used when the player has no skin (a skin brings its own).
    int WalkingVariations = 1;
    int IdleVariations = 1;

    template <class V>
    void fields(V& v)
    {
        VariationTimings::fields(v);
        v("WalkingVariations", WalkingVariations);
        v("IdleVariations", IdleVariations);
    }

    PlayerMovement() = default;
    PlayerMovement(const PlayerMovement&) = delete;
    PlayerMovement& operator=(const PlayerMovement&) = delete;
    ~PlayerMovement() override;

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override;
    void PhysicsUpdate() override;
    void OnExitState() override;

    /// The movement input mapping of a raw 2D value: normalised above length 1, then v / 0.7 per
    /// axis, then normalised again above length 1. Writes PC->MovementDirection.
    void Move(float x, float y);
    /// The same mapping of an input callback's value (a canceled callback reads (0, 0)).
    void Move(const uv::input::CallbackContext& context);
    /// The mapping alone, without a controller.
    static uv::Vec2 MapMovement(uv::Vec2 raw);
    /// The fixed step of the states that walk: in touch mode the joystick's value is mapped first,
    /// then the body moves by direction × ActMovementSpeed / 100.
    static void StepBody(PlayerController& pc);
    /// Stops the walk and idle variation routines (before this object goes away).
    void StopRoutines();
    /// With a gun and a target: whether the player faces right for an aim of `lookdir` degrees
    /// (the window -96..95 degrees; outside it the player faces left).
    static bool FacesRightWhileAiming(float lookdir);

    void EnterAttack(const uv::input::CallbackContext& context);
    void EnterMinning(const uv::input::CallbackContext& context);
    void EnterDash(const uv::input::CallbackContext& context);

    /// The number of walk (or idle) variations to choose from.
    int SkinVariations(bool walking) const;
    uv::Routine RandomWalk();
    uv::Routine RandomIdle();

private:
    void AddHandlers();
    /// Sets the animation parameter "IsReverse" (the walk played backwards), when the set has it.
    void SetReverse(bool reverse);
    InputHandlers handlers_;
};
