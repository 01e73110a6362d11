#pragma once
// The walking shared by the states in which the player walks freely (movement in a mine, walking
// in the base): the movement input mapping, the fixed step that moves the body, the handlers for
// the stick and the controller's weapon-swap, menu, use and pause inputs, and the walk, run and
// idle animation cycle with its random variations. Each state has its own cycle, so the timings and
// flags of one never touch the other's.
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/input/input.h"
#include "player/InputHandlers.h"
#include "player/VariationTimings.h"

class InputMapping;
class PlayerController;

class WalkCycle : public VariationTimings {
public:
    /// The owner, stored on entry.
    PlayerController* PC = nullptr;
    uv::RoutineHandle walk;
    uv::RoutineHandle idle;

    /// Walk and idle variation counts used when the player has no skin (a skin brings its own).
    int WalkingVariations = 1;
    int IdleVariations = 1;

    WalkCycle() = default;
    WalkCycle(const WalkCycle&) = delete;
    WalkCycle& operator=(const WalkCycle&) = delete;

    /// The movement input mapping of a raw 2D value: normalised above length 1, then v / 0.7 per
    /// axis, then normalised again above length 1.
    static uv::Vec2 MapMovement(uv::Vec2 raw);
    /// The fixed step of the states that walk: in touch mode the joystick's value is mapped first,
    /// then the body moves by direction × ActMovementSpeed / 100, reshaped by WallSlide so that the
    /// feet slide along walls and round corners.
    static void StepBody(PlayerController& pc);

    /// The mapping of a raw value into PC->MovementDirection (used for the on-screen joystick).
    void Move(float x, float y);
    /// The same mapping of an input callback's value (a canceled callback reads (0, 0)).
    void Move(const uv::input::CallbackContext& context);

    /// The walk, run and idle animation of one frame. While moving: the idle variation stops, the
    /// run clip (when running) or a walk variation plays at a speed that follows the deflection,
    /// the feedback plays and, with `faceMovement`, the player turns to the horizontal direction.
    /// Standing (and no action running): the walk variation stops and an idle variation starts.
    void AnimateWalk(bool faceMovement);

    /// The number of walk (or idle) variations to choose from.
    int SkinVariations(bool walking) const;
    uv::Routine RandomWalk();
    uv::Routine RandomIdle();
    /// Stops the walk and idle variation routines (before this object goes away).
    void StopRoutines();

protected:
    /// The first steps of entry: stores the controller and stands the player still. Returns the
    /// game's action map, or none (with a warning naming `state`) when there is no input service.
    InputMapping* BeginWalking(PlayerController& controller, const char* state);
    /// Adds Move to every phase of Movement and the controller's SwapWeapons, Menu, UseAction and
    /// Pause to the started phase of their actions. Needs the input service's action map.
    void AddWalkHandlers();

    InputHandlers handlers_;
};
