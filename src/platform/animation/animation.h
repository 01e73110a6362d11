#pragma once
// Sprite animation state machines: animation sets loaded from content/anim/ and the Animator
// component that plays them on an object, writing the current frame into the object's
// SpriteRenderer.
//
// Animation-set file ({"type": "AnimationSet", ...}):
//   "sheet": "sprites/x.png", "cell": [w, h], "pixelsPerUnit": 16, "pivot": [0.5, 0.5]
//        defaults of every state; a state may set its own
//   "parameters": {"IsReverse": false, "AnimVariation": 0}   bool or int, with their start values
//   "defaultState": "Idle"                                  (default: the first state)
//   "states": [{"name": "Idle", "clip": "Idle_0" (default: the state's name),
//               "frames": [0, 1, [32, 0, 16, 16]]   cell numbers of the sheet, left to right and
//                                                     top to bottom, or rectangles [x, y, w, h]
//               "fps": 8 | "frameDuration": 0.125,   one of the two
//               "loop": true, "speed": 1,
//               "events": [{"frame": 2, "operation": "DropLoot", "component": "ChestController",
//                           "argument": 1}]          "component" and "argument" optional; "frame" may
//                                                     equal the frame count: the end of the clip
//               "transitions": [transition, ...]}]
//   "anyState": [transition, ...]                   checked before the current state's own
// Transition: {"to": "Walk", "exitTime": 1.0 (optional, normalized), "conditions": [
//               {"parameter": "IsWalking", "is": true},
//               {"parameter": "AnimVariation", "equals" | "notEquals" | "greater" | "less": 2}]}
//   A transition needs conditions, an exit time or both.
//
// Timing: an animator advances once per frame at Phase::Animation by the frame's scaled time
// (so a time scale of 0 holds it) times its speed and the state's speed. Events fire once each
// time the playhead reaches the start of their frame, also when one step passes over it or over
// several loops (the events of at most the last 64 loops of one step). Then at most one
// transition is taken; the new state starts from its beginning.
// With an exit time e, a looping state leaves when its normalized time passes e, e + 1, e + 2...
// while the conditions hold; a clip that does not loop leaves at any step at or after e.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/fields.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/argument.h"
#include "platform/core/component.h"
#include "platform/render/render.h"

namespace uv {

/// A call made when the playhead reaches a frame.
struct AnimationEvent {
    /// Frame number from 0; the frame count means the end of the clip.
    int frame = 0;
    /// Operation name in the operations table of the receiving component type.
    std::string operation;
    /// Receiving component type; empty: every component of the object that has the operation.
    std::string component;
    Argument argument;
};

/// The frames of one state.
struct AnimationClip {
    std::string name;
    std::vector<Sprite> frames;
    /// Seconds each frame shows at speed 1 (above 0).
    float frameDuration = 0.1f;
    bool loop = true;
    /// Sorted by frame, keeping the authored order of events on the same frame.
    std::vector<AnimationEvent> events;

    /// Seconds of one pass at speed 1.
    float Length() const { return frameDuration * static_cast<float>(frames.size()); }
};

enum class ParameterType { Bool, Int };

struct AnimationParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    /// Start value; bools are 0 or 1.
    int defaultValue = 0;
};

enum class ConditionMode { Is, Equals, NotEquals, Greater, Less };

struct AnimationCondition {
    /// Index into AnimationSet::parameters.
    int parameter = 0;
    ConditionMode mode = ConditionMode::Is;
    /// The bool (0 or 1) or int compared with.
    int value = 0;
};

struct AnimationTransition {
    /// Index into AnimationSet::states.
    int to = 0;
    /// Normalized time (1 = one pass of the clip) the state must reach first; none: any time.
    std::optional<float> exitTime;
    /// All must hold.
    std::vector<AnimationCondition> conditions;
};

struct AnimationState {
    std::string name;
    /// Multiplier of the animator's speed for this state (0 or more).
    float speed = 1;
    AnimationClip clip;
    std::vector<AnimationTransition> transitions;
};

/// An animation set: the states, parameters and transitions of one animated thing. Loaded once
/// and shared; errors in the file are ContentErrors naming the file and the place.
class AnimationSet : public Asset {
public:
    std::vector<AnimationParameter> parameters;
    std::vector<AnimationState> states;
    /// Transitions from whatever state is current (never to the current state itself).
    std::vector<AnimationTransition> anyState;
    /// Index of the state an animator starts in.
    int defaultState = 0;

    /// Index of the state with this name, or -1.
    int FindState(std::string_view name) const;
    /// Index of the parameter with this name, or -1.
    int FindParameter(std::string_view name) const;

    /// Reads the whole set from its file (used by content loading).
    void fields(FieldReader& r);

    /// The set at a content path ("anim/demo/Walker"). Throws ContentError when it is broken.
    static std::shared_ptr<AnimationSet> Load(const std::string& path);
};

/// Plays an animation set on its object and writes the current frame's sprite into the object's
/// SpriteRenderer (when it has one) every frame.
class Animator : public Component {
public:
    /// Multiplier of playback speed; values below 0 hold the animation like 0.
    float speed = 1;
    /// Advance by unscaled time (keeps playing while the game is paused, e.g. the loading screen).
    bool unscaledTime = false;

    template <class V>
    void fields(V& v)
    {
        v("animationSet", set_);
        v("speed", speed);
        v("unscaledTime", unscaledTime);
        if constexpr (std::is_same_v<V, FieldReader>) Sync();
    }
    static void operations(Operations<Animator>& ops);

    /// Replaces the set. The current state goes on (same normalized time) when the new set has a
    /// state of the same name, else the new set's default state starts. Parameters that the new
    /// set has with the same name and type keep their values; the others start at their defaults.
    void SetAnimationSet(std::shared_ptr<AnimationSet> set);
    void SetAnimationSet(const AssetRef<AnimationSet>& set) { SetAnimationSet(set.asset); }
    /// The set being played, or none.
    const AnimationSet* GetAnimationSet() const { return running_.get(); }

    /// Switches to a state by name. When it is already the current state it goes on, unless
    /// `restart`. Returns false (with a warning) when there is no set or no such state.
    bool Play(std::string_view state, bool restart = false);
    /// Switches to a state by name at a normalized time (0 = its start; 1 = one pass).
    bool PlayAt(std::string_view state, float normalizedTime);
    /// Content forms of Play ("Play" and "PlayFromStart" in event hooks and animation events).
    void PlayState(const std::string& state) { Play(state, false); }
    void PlayStateFromStart(const std::string& state) { Play(state, true); }

    /// Parameters. Setting or reading one the set does not have, or of the other type, warns once
    /// per name and does nothing (reads give false or 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Name of the current state ("" without a set).
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return running_ && CurrentStateName() == name; }
    /// Name of the current state's clip ("" without a set).
    const std::string& CurrentClipName() const;
    /// Seconds of one pass of the current clip at speed 1 (0 without a set).
    float CurrentClipLength() const;
    /// Seconds of one pass of the current state at its own speed, not counting `speed` (0 without a
    /// set; the clip length when the state's speed is 0).
    float CurrentStateLength() const;
    /// Time in the current state in passes of its clip: the whole part counts completed loops;
    /// a clip that does not loop goes on counting past 1 while it holds its last frame.
    float NormalizedTime() const;
    /// Index of the frame shown now (0 without a set).
    int CurrentFrame() const;

    /// Moves the animation on by `seconds` of game time (the animation system calls this every
    /// frame with the frame's time).
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Takes up `set_` when it changed; false when there is no set.
    bool Sync();
    const AnimationState* Current() const;
    void Enter(int state, double time);
    void FireEvents(const AnimationState& state, double from, double to, bool fresh);
    void Call(const AnimationState& state, const AnimationEvent& event);
    bool TakeTransition(double from, double to);
    bool Ready(const AnimationTransition& t, const AnimationClip& clip, double from, double to) const;
    void ApplySprite();
    int ParameterFor(std::string_view name, ParameterType type) const;
    void WarnOnce(const std::string& key, const std::string& text) const;
    std::string Describe() const;

    AssetRef<AnimationSet> set_;
    std::shared_ptr<AnimationSet> running_;
    std::vector<int> values_;
    int state_ = -1;
    /// Seconds into the current state at speed 1, not wrapped at loops.
    double time_ = 0;
    /// Rises on every change of state or set; events stop firing when a call changed it.
    unsigned long epoch_ = 0;
    /// The state was entered and has not moved yet: an event at the very start still fires.
    bool fresh_ = true;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace uv
