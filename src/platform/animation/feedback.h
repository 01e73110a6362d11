#pragma once
// Feedback effects: short authored sequences of timed steps (white flash, scale punch, camera
// shake, sound, rumble, pause, enable/disable an object) played by a FeedbackPlayer on its object.
//
// Feedback file ({"type": "Feedback", "steps": [step, ...]}), content/feedback/:
//   step: {"kind": "Flash" | "ScalePunch" | "Shake" | "Sound" | "Rumble" | "Pause" | "SetActive",
//          "label": "Hit" (default: the kind; unique in the feedback: presets find steps by it),
//          "target": "Sprite" (object path from the owner; default "" = the owner),
//          "delay": 0 (seconds after the step's start point), "duration": 0.1 (seconds),
//          and the kind's own settings:
//            Flash      every SpriteRenderer of the target and its children drawn white;
//                       "period": 0 (0: white for the whole duration; else white for the first
//                       half of every period)                      needs a duration
//            ScalePunch "amount": 1.2 or [1.2, 0.8] (scale factor at the peak, above 0)
//                                                                  needs a duration
//            Shake      "amplitude": 0.1 (world units), "decay": true (fades to 0 by the end)
//                                                                  needs a duration
//            Sound      "clip": "audio/hit.wav", "volume": 1 (0 to 1); instant, through the mixer's
//                       effects group
//            Rumble     "strength": 0.5 (0 to 1)                   needs a duration
//            Pause      (nothing else) holds every later step until it is over; needs a duration
//            SetActive  "active": true; with a duration the object is set back when it ends
// Preset file ({"type": "FeedbackPreset", "name": "Strong", "steps": [{"step": "Hit", <settings>}]}):
//   settings (any of a step's fields but "kind" and "label") laid over the steps with those labels.
//
// Timing: steps run side by side from the start of the play, each after its delay; a Pause
// step moves the start point of the steps after it to its own end. The total duration is when
// the last step ends. Players advance at Phase::Feedback by the frame's scaled time (unscaled
// with `unscaledTime`), starting with the frame after PlayFeedbacks; steps due at 0 happen within
// PlayFeedbacks, while the end of a play (onComplete) is always left to the feedback system, at
// the earliest in the frame of the call. A step with a duration puts back what it changed when it
// ends or the play stops; an instant step leaves its change. A player that deactivates its own
// object (or a parent) stops there.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/content/fields.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/render/render.h"

namespace uv {

enum class FeedbackKind { Flash, ScalePunch, Shake, Sound, Rumble, Pause, SetActive };

/// Content name of a kind ("Flash", ...).
const char* FeedbackKindName(FeedbackKind kind);

/// One timed step of a feedback effect and its settings.
struct FeedbackStep {
    FeedbackKind kind = FeedbackKind::Flash;
    std::string label;
    /// Object path from the owner; "" is the owner itself.
    std::string target;
    /// Seconds from the step's start point to its beginning (0 or more).
    float delay = 0;
    /// Seconds the step lasts (0 or more).
    float duration = 0;
    /// Flash: seconds of one white-and-normal cycle; 0 keeps it white throughout.
    float period = 0;
    /// ScalePunch: scale factor at the peak, per axis (above 0).
    Vec2 amount{1.2f, 1.2f};
    /// Shake: largest offset in world units (0 or more).
    float amplitude = 0.1f;
    /// Shake: fade the offset to 0 by the end.
    bool decay = true;
    /// Sound: the clip to play.
    AudioClipRef clip;
    /// Sound: volume from 0 to 1.
    float volume = 1;
    /// Rumble: strength from 0 to 1.
    float strength = 0.5f;
    /// SetActive: the active flag to give the target.
    bool active = true;
};

/// In content: a step object as described at the top of this file; errors name the field.
template <>
struct FieldTraits<FeedbackStep> {
    static void Read(const Json& j, FeedbackStep& out, FieldReader& r);
    static OrderedJson Write(const FeedbackStep& v);
};

/// A feedback effect as authored: a list of steps. Shared; players copy the steps.
class Feedback : public Asset {
public:
    std::vector<FeedbackStep> steps;

    /// Seconds from the start of a play until its last step ends.
    float TotalDuration() const;

    /// Reads the steps from the file (used by content loading).
    void fields(FieldReader& r);
    /// The feedback at a content path ("feedback/demo/Pulse"). Throws ContentError when broken.
    static std::shared_ptr<Feedback> Load(const std::string& path);
};

/// A stored set of step settings that a player can lay over its steps (e.g. a stronger hit).
class FeedbackPreset : public Asset {
public:
    struct Entry {
        /// Label of the step it changes.
        std::string step;
        /// The settings, in the form of a step's fields.
        Json settings;
    };
    std::string name;
    std::vector<Entry> entries;

    void fields(FieldReader& r);
    /// Lays the entry's settings over `step` (whose label it names). Throws ContentError naming
    /// this preset's file when the step's kind has no such setting or a value is out of range.
    void ApplyEntry(size_t entry, FeedbackStep& step) const;
    static std::shared_ptr<FeedbackPreset> Load(const std::string& path);
};

/// Plays a feedback effect on its object. Targets are found from the owner (the player's own
/// object unless Initialization names another).
class FeedbackPlayer : public Component {
public:
    /// The effect to play; its steps are copied into this player on first use (and again when
    /// another feedback is given to SetFeedback).
    AssetRef<Feedback> feedback;
    /// Applied to the copied steps when they are copied (none: the feedback as authored).
    AssetRef<FeedbackPreset> preset;
    /// Advance by unscaled time (plays on while the game is paused).
    bool unscaledTime = false;
    /// Seconds after a play during which PlayFeedbacks does nothing (0: every call plays).
    float cooldown = 0;
    /// Raised once when a play runs to its end (not when it is stopped or restarted).
    EventHook onComplete;

    template <class V>
    void fields(V& v)
    {
        v("feedback", feedback);
        v("preset", preset);
        v("unscaledTime", unscaledTime);
        v("cooldown", cooldown);
        v("onComplete", onComplete);
        if constexpr (std::is_same_v<V, FieldReader>) CheckSettings(v);
    }
    static void operations(Operations<FeedbackPlayer>& ops);

    /// Stops a running play and makes `owner` (none: this object) the object targets are found from.
    void Initialization(Object* owner = nullptr);
    /// Content form of Initialization with this object as owner.
    void Initialize() { Initialization(nullptr); }
    /// Starts the effect from its beginning; a running play is stopped (its changes put back)
    /// first. Does nothing while the object is inactive, the player disabled, or within `cooldown`.
    void PlayFeedbacks();
    /// Ends the running play at once, putting back what its steps changed. onComplete is not raised.
    void StopFeedbacks();
    /// Seconds a whole play lasts.
    float TotalDuration();
    /// True from PlayFeedbacks until the play ends or stops.
    bool IsPlaying() const { return playing_; }
    /// Seconds since the running play started (0 when not playing).
    float Elapsed() const { return playing_ ? static_cast<float>(elapsed_) : 0.0f; }

    /// Replaces the feedback (stopping a running play) and copies its steps.
    void SetFeedback(const AssetRef<Feedback>& f);
    /// The player's own copy of the steps (what plays).
    const std::vector<FeedbackStep>& Steps();
    /// True when every entry of the preset names a step of this player and only settings that
    /// step's kind has, with valid values.
    bool CanApplyPreset(const FeedbackPreset& p);
    /// Lays the preset over the steps; when it does not fit, changes nothing, logs why and
    /// returns false. A running play reads the new settings from its next frame.
    bool ApplyPreset(const FeedbackPreset& p);
    bool ApplyPreset(const AssetRef<FeedbackPreset>& p) { return p && ApplyPreset(*p); }

    /// Moves a running play on by `seconds` (the feedback system calls this every frame).
    void Advance(float seconds);
    /// Frame in which the running play started (the system does not advance it in that frame).
    long StartFrame() const { return startFrame_; }

    /// Used by content loading: fails naming the field when `cooldown` is negative.
    void CheckSettings(FieldReader& r) const;

protected:
    void OnDisable() override;

private:
    struct Run {
        bool begun = false;
        bool ended = false;
        double start = 0;
        double end = 0;
        ObjectRef target;
        std::vector<std::pair<Ref<SpriteRenderer>, Material>> flashed;
        Vec2 applied{1, 1};
        bool previousActive = false;
        uint32_t noise = 0;
    };
    bool EnsureSteps();
    bool Fit(const FeedbackPreset& p, std::vector<FeedbackStep>& out, std::string& why) const;
    void Process(bool mayComplete);
    void Begin(size_t i);
    void Tick(size_t i, double local);
    void End(size_t i, bool stopped);
    Object* Owner() const;
    double Now() const;

    std::shared_ptr<Feedback> copiedFrom_;
    std::vector<FeedbackStep> steps_;
    std::vector<Run> runs_;
    ObjectRef owner_;
    bool playing_ = false;
    double elapsed_ = 0;
    long startFrame_ = -1;
    double lastPlay_ = -1e300;
    /// Rises with every play and stop; a step's calls that changed it end the pass over the steps.
    unsigned long serial_ = 0;
    uint32_t plays_ = 0;
};

/// What rumble steps asked for.
namespace feedback {

struct RumbleRequest {
    float strength = 0;
    float seconds = 0;
};
/// The rumbles that feedback steps of a world asked for, oldest first (the last 256 are kept);
/// recorded whether or not a device rumbled.
const std::vector<RumbleRequest>& Rumbles(World& world);

/// Rumbles every open gamepad and haptic device (when SDL's game-controller or haptic parts are
/// running; otherwise nothing happens beyond the record). Strength 0 to 1, seconds above 0.
void Rumble(float strength, float seconds);
/// Ends every rumble started by Rumble.
void StopRumble();

/// Whether the Shake and Rumble steps of a world's feedback players act (both do in a fresh
/// world): the player's settings switch them off. A step that is switched off does nothing (a
/// rumble is then neither recorded nor played); the other steps of the feedback go on.
void SetShakeEnabled(World& world, bool enabled);
bool ShakeEnabled(World& world);
void SetRumbleEnabled(World& world, bool enabled);
bool RumbleEnabled(World& world);

}  // namespace feedback
}  // namespace uv
