// The FeedbackPlayer component and the feedback system that advances every running play.
#include <algorithm>
#include <cmath>

#include "platform/animation/feedback.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace uv {

UV_REGISTER_COMPONENT(FeedbackPlayer);

namespace {

/// Players with a running play, in the order they started.
struct PlayingList {
    // Ids and not pointers: a player that is gone resolves to null in RunFeedbacks() and is
    // skipped.
    std::vector<ComponentId> ids;
};

// Record of the rumbles this world asked for, oldest first, handed out by feedback::Rumbles().
// Begin() adds to it only while rumble is enabled and drops the oldest entry at kKeptRequests.
struct RumbleLog {
    std::vector<feedback::RumbleRequest> requests;
};

/// Slack for sums of frame times landing a hair short of a step's end.
constexpr double kSlack = 1e-6;
constexpr size_t kKeptRequests = 256;
constexpr double kPi = 3.14159265358979323846;


/// A small generator of its own, so that shaking the camera leaves the game's random numbers alone.
float Noise(uint32_t& state)
{
    // A xorshift step. The state must not be 0, which would stay 0 for good and give -1 every
    // time; PlayFeedbacks() replaces a zero seed by 1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the low 24 bits to -1 to 1: 0 gives -1 and 0xFFFFFF gives 1. A float holds whole
    // numbers of 24 bits exactly.
    return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

void RunFeedbacks(World& world)
{
    auto* list = world.FindService<PlayingList>();
    if (list == nullptr || list->ids.empty()) return;
    const std::vector<ComponentId> ids = list->ids;  // plays end and start while they run
    const Time& t = world.time();
    for (ComponentId id : ids) {
        // The cast relies on PlayFeedbacks() being the one place that adds ids. A player stopped
        // by an earlier one in this pass is still in the copied list, hence the IsPlaying() test.
        auto* p = static_cast<FeedbackPlayer*>(world.Resolve(id));
        if (p == nullptr || !p->IsPlaying()) continue;
        float dt = p->unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
        // Advance() is still called with 0, so a play whose steps take no time can complete in the
        // frame it started.
        if (p->StartFrame() >= t.frameCount) dt = 0;  // started during this frame
        p->Advance(dt);
    }
}

UV_WORLD_INSTALLER([](World& world) {
    world.Service<PlayingList>();
    world.AddSystem(Phase::Feedback, RunFeedbacks);
});

void Unlist(World& world, ComponentId id)
{
    if (auto* list = world.FindService<PlayingList>()) std::erase(list->ids, id);
}

}  // namespace

namespace feedback {

const std::vector<RumbleRequest>& Rumbles(World& world) { return world.Service<RumbleLog>().requests; }

}  // namespace feedback

void FeedbackPlayer::operations(Operations<FeedbackPlayer>& ops)
{
    ops.Add("PlayFeedbacks", &FeedbackPlayer::PlayFeedbacks);
    ops.Add("StopFeedbacks", &FeedbackPlayer::StopFeedbacks);
    ops.Add("Initialization", &FeedbackPlayer::Initialize);
}

void FeedbackPlayer::CheckSettings(FieldReader& r) const
{
    // Written as a negated comparison so that NaN fails too; infinity would pass it and is caught
    // by the second test.
    if (!(cooldown >= 0) || !std::isfinite(cooldown)) {
        r.SetPath(r.Path() + "/cooldown");
        r.Fail("the cooldown must be 0 or more seconds");
    }
}

// Gives this player its own copy of the asset's steps, so that a preset changes this player and
// not the shared asset. Returns false when there is no feedback.
bool FeedbackPlayer::EnsureSteps()
{
    if (feedback.asset == copiedFrom_) return static_cast<bool>(copiedFrom_);
    // Must come before the steps are replaced: ending the running steps reads steps_ by the same
    // indexes as runs_.
    StopFeedbacks();
    // Set before the preset is applied, because ApplyPreset() calls EnsureSteps() again and would
    // otherwise recurse without end.
    copiedFrom_ = feedback.asset;
    steps_ = copiedFrom_ ? copiedFrom_->steps : std::vector<FeedbackStep>{};
    runs_.clear();
    if (preset && copiedFrom_) ApplyPreset(*preset);
    return static_cast<bool>(copiedFrom_);
}

void FeedbackPlayer::SetFeedback(const AssetRef<Feedback>& f)
{
    feedback = f;
    EnsureSteps();
}

const std::vector<FeedbackStep>& FeedbackPlayer::Steps()
{
    EnsureSteps();
    return steps_;
}

// Runs the asset's own calculation over this player's copy of the steps, so changes made by a
// preset count.
float FeedbackPlayer::TotalDuration()
{
    EnsureSteps();
    Feedback timing;
    timing.steps = steps_;
    return timing.TotalDuration();
}

// An owner that was set is looked up by reference and may come back null, which Begin() handles;
// only when none was set does the player's own object stand in.
Object* FeedbackPlayer::Owner() const
{
    if (owner_.Id()) return owner_.Get();
    return &GetObject();
}

double FeedbackPlayer::Now() const
{
    const Time& t = GetObject().GetWorld().time();
    return unscaledTime ? t.unscaledTime : t.time;
}

void FeedbackPlayer::Initialization(Object* owner)
{
    StopFeedbacks();
    EnsureSteps();
    owner_ = owner != nullptr ? ObjectRef(owner) : ObjectRef();
}

// Tries the preset on a copy, so one that fails halfway changes nothing; `why` then holds the
// reason. An entry goes to the first step with its label, and a later entry for the same label
// works on the result of the earlier one.
bool FeedbackPlayer::Fit(const FeedbackPreset& p, std::vector<FeedbackStep>& out, std::string& why) const
{
    out = steps_;
    for (size_t e = 0; e < p.entries.size(); ++e) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const FeedbackStep& s) { return s.label == p.entries[e].step; });
        if (it == out.end()) {
            why = "no step labelled '" + p.entries[e].step + "'";
            return false;
        }
        try {
            p.ApplyEntry(e, *it);
        } catch (const ContentError& error) {
            why = error.what();
            return false;
        }
    }
    return true;
}

bool FeedbackPlayer::CanApplyPreset(const FeedbackPreset& p)
{
    EnsureSteps();
    std::vector<FeedbackStep> out;
    std::string why;
    return Fit(p, out, why);
}

bool FeedbackPlayer::ApplyPreset(const FeedbackPreset& p)
{
    EnsureSteps();
    std::vector<FeedbackStep> out;
    std::string why;
    if (!Fit(p, out, why)) {
        log::Warn("feedback on '" + GetObject().Name() + "': preset '" + p.name + "' does not fit: " + why);
        return false;
    }
    steps_ = std::move(out);
    if (playing_) {
        // The running play keeps its clock; the new timings place the steps that have not begun.
        double cursor = 0;
        for (size_t i = 0; i < steps_.size() && i < runs_.size(); ++i) {
            const FeedbackStep& s = steps_[i];
            // A step that has begun keeps its start and takes only the new duration: begun at 0.5
            // with a duration of 0.3, it now ends at 0.8.
            if (!runs_[i].begun) runs_[i].start = cursor + s.delay;
            runs_[i].end = runs_[i].start + s.duration;
            if (s.kind == FeedbackKind::Pause) cursor = runs_[i].end;
        }
    }
    return true;
}

void FeedbackPlayer::PlayFeedbacks()
{
    if (!IsActiveAndEnabled()) return;
    if (!EnsureSteps()) {
        log::Warn("feedback on '" + GetObject().Name() + "': PlayFeedbacks without a feedback");
        return;
    }
    const double now = Now();
    // Checked before anything is stopped, so a refused call leaves the running play alone. With a
    // cooldown of 0.5 and a last play at 2.0, a call at 2.4 is ignored and one at 2.5 goes
    // through.
    if (cooldown > 0 && now - lastPlay_ < cooldown) return;
    StopFeedbacks();
    World& world = GetObject().GetWorld();
    lastPlay_ = now;
    playing_ = true;
    elapsed_ = 0;
    // The system leaves the play where it is for the rest of this frame.
    startFrame_ = world.time().frameCount;
    ++serial_;
    ++plays_;
    runs_.assign(steps_.size(), Run{});
    // Steps run side by side, counted from the end of the last Pause. With a Pause of 0.5 and no
    // delay, a following Sound with delay 0.1 starts at 0.6, while the steps before the Pause
    // count from 0.
    double cursor = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
        const FeedbackStep& s = steps_[i];
        runs_[i].start = cursor + s.delay;
        runs_[i].end = runs_[i].start + s.duration;
        // The seed differs by player, play and step, yet the same three always give the same
        // shake.
        runs_[i].noise = (Id().index + 1u) * 2654435761u ^ (plays_ * 40503u + static_cast<uint32_t>(i) + 1u);
        if (runs_[i].noise == 0) runs_[i].noise = 1;
        if (s.kind == FeedbackKind::Pause) cursor = runs_[i].end;
    }
    // Listed before Process(), since a step begun there may disable this player, and
    // StopFeedbacks() must then find the id to remove.
    world.Service<PlayingList>().ids.push_back(Id());
    Process(false);  // the end is left to the system, so that listeners added after this call hear it
}

void FeedbackPlayer::StopFeedbacks()
{
    if (!playing_) return;
    // Cleared before anything is put back, so a nested call through OnDisable() returns at once. A
    // stopped play does not invoke onComplete.
    playing_ = false;
    elapsed_ = 0;
    const unsigned long serial = ++serial_;
    Unlist(GetObject().GetWorld(), Id());
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].begun && !runs_[i].ended) End(i, true);
        if (serial_ != serial) return;  // putting something back started another play
    }
}

void FeedbackPlayer::OnDisable() { StopFeedbacks(); }

void FeedbackPlayer::Advance(float seconds)
{
    if (!playing_) return;
    if (seconds > 0 && std::isfinite(seconds)) elapsed_ += seconds;
    Process(true);
}

void FeedbackPlayer::Process(bool mayComplete)
{
    const unsigned long serial = serial_;
    bool allEnded = true;
    double total = 0;
    for (size_t i = 0; i < runs_.size(); ++i) {
        total = std::max(total, runs_[i].end);
        // A long frame can begin and end a step in the same pass, so short steps are not skipped.
        if (!runs_[i].begun && elapsed_ + kSlack >= runs_[i].start) {
            Begin(i);
            // Beginning or ending a step can disable this player or start a new play, which
            // refills runs_. A changed serial means this loop's play is over.
            if (serial_ != serial) return;
        }
        if (runs_[i].begun && !runs_[i].ended) {
            if (elapsed_ + kSlack >= runs_[i].end) End(i, false);
            else Tick(i, elapsed_ - runs_[i].start);
            if (serial_ != serial) return;
        }
        if (!runs_[i].ended) allEnded = false;
    }
    // A step without its target is marked ended early, so the clock must also reach the latest end
    // before the play completes.
    if (!mayComplete || !allEnded || elapsed_ + kSlack < total) return;
    // The play is fully closed before the listeners run, so one of them may start this player
    // again.
    playing_ = false;
    ++serial_;
    Unlist(GetObject().GetWorld(), Id());
    onComplete.Invoke();
}

void FeedbackPlayer::Begin(size_t i)
{
    Run& run = runs_[i];
    // Set before any effect, so that a stop caused by the step itself finds it begun and puts it
    // back.
    run.begun = true;
    const FeedbackStep& s = steps_[i];
    const bool wantsTarget =
        s.kind == FeedbackKind::Flash || s.kind == FeedbackKind::ScalePunch || s.kind == FeedbackKind::SetActive;
    Object* target = nullptr;
    if (wantsTarget) {
        Object* owner = Owner();
        target = owner == nullptr ? nullptr : (s.target.empty() ? owner : owner->Find(s.target));
        if (target == nullptr) {
            run.ended = true;
            std::string file = copiedFrom_ ? copiedFrom_->assetPath : std::string("?");
            log::Warn("feedback " + file + " on '" + GetObject().Name() + "': step '" + s.label + "' finds no object '" +
                      s.target + "' under its owner");
            return;
        }
        run.target = target;
    }
    switch (s.kind) {
        case FeedbackKind::Flash:
            for (SpriteRenderer* r : target->GetComponentsInChildren<SpriteRenderer>(true)) {
                run.flashed.emplace_back(Ref<SpriteRenderer>(r), r->material);
                r->SetMaterial(Material::White);
            }
            break;
        case FeedbackKind::ScalePunch: run.applied = {1, 1}; break;
        case FeedbackKind::Shake:
        case FeedbackKind::Pause: break;
        case FeedbackKind::Sound: AudioMixer::Of(GetObject().GetWorld()).PlaySound(s.clip.clip, s.volume); break;
        case FeedbackKind::Rumble: {
            if (!feedback::RumbleEnabled(GetObject().GetWorld())) break;
            auto& log = GetObject().GetWorld().Service<RumbleLog>().requests;
            if (log.size() >= kKeptRequests) log.erase(log.begin());
            log.push_back({s.strength, s.duration});
            feedback::Rumble(s.strength, s.duration);
            break;
        }
        case FeedbackKind::SetActive:
            run.previousActive = target->ActiveSelf();
            target->SetActive(s.active);  // may disable this player: nothing of `run` is used after
            break;
    }
}

void FeedbackPlayer::Tick(size_t i, double local)
{
    Run& run = runs_[i];
    const FeedbackStep& s = steps_[i];
    // A step without duration counts as finished, which avoids dividing by 0. The clamp also
    // covers a step begun slightly early within kSlack.
    const double u = s.duration > 0 ? std::clamp(local / s.duration, 0.0, 1.0) : 1.0;
    switch (s.kind) {
        case FeedbackKind::Flash: {
            if (!(s.period > 0)) break;
            // White in the first half of each period: with 0.2, a local time of 0.25 is white and
            // 0.15 shows the original. Without a period the renderers stay white from Begin()
            // until End().
            const bool white = std::fmod(local, static_cast<double>(s.period)) < s.period * 0.5;
            for (auto& [renderer, original] : run.flashed) {
                if (SpriteRenderer* r = renderer.Get()) r->SetMaterial(white ? Material::White : original);
            }
            break;
        }
        case FeedbackKind::ScalePunch: {
            Object* o = run.target.Get();
            if (o == nullptr) break;
            // Half a sine wave, 0 at both ends and 1 in the middle: an amount of 1.2 scales by 1.2
            // halfway and is back at 1 when the step ends.
            const float wave = static_cast<float>(std::sin(kPi * u));
            const Vec2 f{1 + (s.amount.x - 1) * wave, 1 + (s.amount.y - 1) * wave};
            // Divide out what this step put on, so that scale changes made meanwhile (facing) stay.
            const Vec2 scale = o->LocalScale();
            o->SetLocalScale({scale.x / run.applied.x * f.x, scale.y / run.applied.y * f.y});
            run.applied = f;
            break;
        }
        case FeedbackKind::Shake: {
            Camera* cam = Camera::Main();
            if (cam == nullptr || !feedback::ShakeEnabled(GetObject().GetWorld())) break;
            const float amp = s.amplitude * (s.decay ? static_cast<float>(1 - u) : 1.0f);
            const float x = Noise(run.noise);
            const float y = Noise(run.noise);
            cam->AddShake({x * amp, y * amp});
            break;
        }
        default: break;
    }
}

void FeedbackPlayer::End(size_t i, bool stopped)
{
    Run& run = runs_[i];
    run.ended = true;
    const FeedbackStep& s = steps_[i];
    switch (s.kind) {
        case FeedbackKind::Flash:
            for (auto& [renderer, original] : run.flashed) {
                if (SpriteRenderer* r = renderer.Get()) r->SetMaterial(original);
            }
            run.flashed.clear();
            break;
        case FeedbackKind::ScalePunch:
            if (Object* o = run.target.Get()) {
                const Vec2 scale = o->LocalScale();
                // Takes out only this step's factor: a scale of 2.4 with 1.2 applied returns to 2,
                // and a flip made meanwhile survives.
                o->SetLocalScale({scale.x / run.applied.x, scale.y / run.applied.y});
            }
            run.applied = {1, 1};
            break;
        case FeedbackKind::Rumble:
            // The rumble got its duration when it began, so only a play that is cut short has to
            // stop it.
            if (stopped) feedback::StopRumble();
            break;
        case FeedbackKind::SetActive:
            // Without a duration the change is permanent; with one, the target returns to the
            // state it had before the step.
            if (s.duration > 0) {
                // Not on its way out: waking a tree that is being destroyed would run its calls again.
                Object* o = run.target.Get();
                if (o != nullptr && !o->IsDestroying()) o->SetActive(run.previousActive);  // may disable this player
            }
            break;
        default:
            // A shake that ends adds nothing more; the render system clears the offset every frame.
            break;
    }
}

}  // namespace uv
