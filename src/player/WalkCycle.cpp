/*
 * Turns movement input into the controller's MovementDirection, moves the body by it, and chooses
 * the walk, run and idle clips from it. The input callbacks and, in touch mode, StepBody write
 * that direction; StepBody and AnimateWalk read it. BeginWalking has to succeed before
 * AddWalkHandlers, which uses the stored controller and the input map without testing them. The
 * variation routines are started on the controller but write this object's flags, so StopRoutines
 * must run before the cycle is destroyed.
 */
#include "player/WalkCycle.h"

#include <algorithm>
#include <string>

#include "flow/ScriptsTools.h"
#include "input/InputManager.h"
#include "platform/animation/animation.h"
#include "platform/animation/feedback.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "player/Facing.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "player/WallSlide.h"

using uv::input::CallbackContext;

namespace {
// One variation: the flag holds further variations back for a random time in [min, max] while
// clip + n (n a random variation below `count`) plays.
uv::Routine Variation(PlayerController* pc, bool& canChange, float min, float max, int count, std::string clip)
{
    // The flag stays false until the wait below is over. A routine stopped during the wait never
    // reaches the last line, so whoever stops it has to set the flag again, as AnimateWalk does.
    canChange = false;
    const float t = uv::Random::Range(min, max);
    // At least one variation is assumed: a count of 0 still gives clip number 0, and a count of 3
    // gives 0, 1 or 2.
    const int n = uv::Random::Range(0, std::max(count, 1));
    if (pc != nullptr && pc->PlayerAnim != nullptr) pc->PlayerAnim->Play(clip + std::to_string(n));
    co_await uv::WaitForSeconds{t};
    canChange = true;
}
}  // namespace

uv::Vec2 WalkCycle::MapMovement(uv::Vec2 raw)
{
    // Full deflection is reached at 0.7, so (0.35, 0) becomes (0.5, 0). A diagonal (1, 1) is first
    // cut to about (0.71, 0.71), scaled to (1.01, 1.01) and cut again to length 1, so diagonals
    // are no faster than straight movement.
    if (raw.Length() > 1) raw = raw.Normalized();
    uv::Vec2 w{ScriptsTools::MapValues(raw.x, 0, 0.7f, 0, 1), ScriptsTools::MapValues(raw.y, 0, 0.7f, 0, 1)};
    if (w.Length() > 1) w = w.Normalized();
    return w;
}

void WalkCycle::StepBody(PlayerController& pc)
{
    // The touch joystick drives the player only once it has been touched after the last keyboard
    // or gamepad movement, so an untouched joystick never holds a desktop player still.
    if (InputManager* input = InputManager::current(); input != nullptr && input->MovementTakenByTouch()) {
        // TouchMove is raw, so it is mapped here on each step, replacing whatever the input
        // callbacks stored.
        pc.MovementDirection = MapMovement(pc.TouchMove);
    }
    PlayerManager* pm = PlayerManager::current();
    const float speed = pm != nullptr ? pm->ActMovementSpeed : 0.0f;
    // No elapsed time enters the product, so the pace depends on how often this is called. Half
    // deflection at speed 8 gives 0.5 * 8 / 100 = 0.04 units per call; without a player manager
    // the speed is 0 and the player stays put.
    const uv::Vec2 step = pc.MovementDirection * (speed / 100.0f);
    if (pc.rb != nullptr) {
        // The feet slide along the walls and are eased round corners instead of pressing into them.
        const uv::Vec2 free = WallSlide::Resolve(WallSlide::FeetOf(*pc.rb), step);
        pc.rb->MovePosition(pc.rb->Position() + free);
    } else {
        // Without a rigidbody the object is moved by the full step, with no wall test.
        uv::Object& o = pc.GetObject();
        o.SetPosition(o.Position() + step);
    }
}

void WalkCycle::Move(float x, float y)
{
    if (PC != nullptr) PC->MovementDirection = MapMovement({x, y});
}

void WalkCycle::Move(const CallbackContext& context)
{
    const uv::Vec2 v = context.ReadValue<uv::Vec2>();
    Move(v.x, v.y);
}

InputMapping* WalkCycle::BeginWalking(PlayerController& controller, const char* state)
{
    PC = &controller;
    // Clears a direction left from before, so the player does not walk on until new input arrives.
    PC->MovementDirection = {};
    InputManager* input = InputManager::current();
    if (input != nullptr && input->PlayerInput) return input->PlayerInput.get();
    uv::log::Warn(std::string(state) + ": no input map, the player cannot be moved");
    return nullptr;
}

void WalkCycle::AddWalkHandlers()
{
    auto p = InputManager::current()->PlayerInput->Player();
    // The button handlers capture the controller itself, while the movement handler captures this
    // cycle and looks PC up at each call; both must outlive their registration.
    PlayerController* pc = PC;
    auto move = [this](const CallbackContext& c) { Move(c); };
    handlers_.Add(p.Movement().started, move);
    handlers_.Add(p.Movement().performed, move);
    handlers_.Add(p.Movement().canceled, move);
    handlers_.Add(p.SwapWeapons().started, [pc](const CallbackContext& c) { pc->SwapWeapons(c); });
    handlers_.Add(p.Menu().started, [pc](const CallbackContext& c) { pc->Menu(c); });
    handlers_.Add(p.Use().started, [pc](const CallbackContext& c) { pc->UseAction(c); });
    handlers_.Add(p.Pause().started, [pc](const CallbackContext& c) { pc->Pause(c); });
}

void WalkCycle::AnimateWalk(bool faceMovement)
{
    if (PC == nullptr) return;
    uv::Animator* anim = PC->PlayerAnim;
    const float magnitude = PC->MovementDirection.Length();
    // A running action keeps its own clip: no walk, run or idle clip is started over it, though
    // animator speed, feedback and facing still follow the movement.
    const bool actionRuns = static_cast<bool>(PC->ActAction);
    if (magnitude != 0) {
        // Stopping the idle routine may cut its wait short with the flag still false. Setting the
        // flag here lets an idle start as soon as the player stands still again.
        PC->StopStateRoutine(idle);
        canIdleChange = true;
        uv::FeedbackPlayer* feedback = nullptr;
        if (PC->isRunning) {
            if (!actionRuns && anim != nullptr) anim->Play("Character_Corre_0");
            if (anim != nullptr) anim->speed = 1;
            feedback = PC->RunFeedback.Get();
        } else {
            if (canWalkChange && !actionRuns) walk = PC->StartStateRoutine(RandomWalk());
            if (anim != nullptr) {
                // The deflection range 0 to 0.7 maps to walkMinAnimationSpeed to 1.
                // MovementDirection can be as long as 1, so the cap keeps the clip from playing
                // faster than normal.
                anim->speed =
                    std::min(ScriptsTools::MapValues(magnitude, 0, 0.7f, PC->walkMinAnimationSpeed, 1), 1.0f);
            }
            feedback = PC->WalkFeedback.Get();
        }
        if (feedback != nullptr) feedback->PlayFeedbacks();
        if (faceMovement) Facing::TowardsMovement(PC->GetObject(), PC->MovementDirection);
    } else if (!actionRuns) {
        // The mirror of the moving branch: the walk routine may be stopped in mid-wait, so its
        // flag is set by hand for the next walk.
        PC->StopStateRoutine(walk);
        canWalkChange = true;
        if (canIdleChange) {
            // Cleared before the routine starts, so the following frames do not start a second
            // idle while this one waits.
            canIdleChange = false;
            idle = PC->StartStateRoutine(RandomIdle());
        }
    }
}

int WalkCycle::SkinVariations(bool walking) const
{
    // The player's skin decides how many variations exist; without one, this cycle's own counts.
    PlayerManager* pm = PlayerManager::current();
    if (pm != nullptr && pm->ActSkin) return walking ? pm->ActSkin->WalkingVariations : pm->ActSkin->IdleVariations;
    return walking ? WalkingVariations : IdleVariations;
}

uv::Routine WalkCycle::RandomWalk()
{
    // The flag goes in by reference, as the routine sets it after its wait; the times and the
    // variation count are read now, so a skin changed meanwhile counts from the next variation.
    return Variation(PC, canWalkChange, walkMinTimeChange, walkMaxTimeChange, SkinVariations(true),
                     "Character_Caminata_");
}

uv::Routine WalkCycle::RandomIdle()
{
    return Variation(PC, canIdleChange, idleMinTimeChange, idleMaxTimeChange, SkinVariations(false),
                     "Character_Idle_");
}

void WalkCycle::StopRoutines()
{
    // Before BeginWalking there is no controller, and so no routine to stop.
    if (PC == nullptr) return;
    PC->StopStateRoutine(walk);
    PC->StopStateRoutine(idle);
}
