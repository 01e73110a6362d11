#pragma once
// One action of a boss (an attack, a pause, the phase change, the death), on a child of the boss.
// The boss's controller runs one action at a time as a state of its state machine. An action is a
// sequence of clips: entering plays clip 0, each clip's routine does its work and then moves on to
// the next clip (NextClip) or, after the last one, asks the controller for the next action.
// With UseActionID a clip plays the boss's animation state "Boss_Attack_<ActionID>_<clip>".
//
// Clip routines run on the controller through its state machine, so leaving the action's state
// stops them; a routine that must outlive its clip (a burst of shots) says so when it starts.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/state_machine.h"

class BossController;

namespace uv {
class Animator;
}

class BossAction : public uv::Component {
public:
    std::string Name;
    bool UseActionID = true;
    int32_t ActionID = 0;
    /// The boss this action belongs to (found in the parents on activation).
    uv::Ref<BossController> controller;
    /// The number of the next clip; back to 0 when the action ends.
    int32_t actClip = 0;
    /// Played by the actions that have a moment to mark (optional).
    uv::Ref<uv::FeedbackPlayer> ActionFeedback;
    /// The clip routine now running.
    uv::RoutineHandle behaviourLoop;

    template <class V>
    void fields(V& v)
    {
        v("Name", Name);
        v("UseActionID", UseActionID);
        v("ActionID", ActionID);
        v("ActionFeedback", ActionFeedback);
    }
    template <class T>
    static void operations(uv::Operations<T>& ops)
    {
        ops.Add("NextClip", &T::NextClip);
    }

    /// Plays clip 0.
    virtual void OnEnterAction();
    /// The next clip starts from 0 again.
    virtual void OnExitAction();
    /// Cut short by the phase change or the death: the clip routine stops.
    virtual void StopAction();
    /// Plays the clip's animation state (with UseActionID) and starts its routine.
    void NextClip();

    /// The animation state of clip `clip`: "Boss_Attack_<ActionID>_<clip>".
    std::string ClipState(int32_t clip) const;

protected:
    void Awake() override;
    /// What an action does once on activation, after the controller is found.
    virtual void ActivationStep() {}
    /// The routine of clip `clip`. The base waits one frame.
    virtual uv::Routine NextBehaviours(int32_t clip);

    /// Starts a routine on the controller for the running action.
    uv::RoutineHandle StartActionRoutine(uv::Routine routine,
                                         uv::StateRoutine kind = uv::StateRoutine::EndsWithState);
    /// Waits for the end of the frame, then for the length of the boss's animation state now
    /// playing (so the state a clip just played is the one measured).
    static uv::Routine WaitForClip(uv::Ref<BossController> boss);
    void PlayAnimation(std::string_view state) const;
    void PlayActionFeedback() const;
    /// Asks the controller for the next action.
    void EndAction() const;
    /// Where the player's hit box is (the player's object without one); false without a player.
    static bool PlayerPoint(uv::Vec2& out);
    /// Degrees about the screen axis from `a` to `b`, 0 pointing right and 90 up.
    static float AngleBetween(uv::Vec2 a, uv::Vec2 b);
};
