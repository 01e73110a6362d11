// The Animator component and the animation system that advances every enabled animator.
#include <algorithm>
#include <cmath>

#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace uv {

UV_REGISTER_COMPONENT(Animator);

namespace {

/// Enabled animators of a world, in the order they were enabled.
struct AnimatorList {
    std::vector<ComponentId> ids;
};

/// Most loops of one clip whose events one step fires; a longer step skips the earlier loops.
constexpr long long kMaxLoopsPerStep = 64;
/// Slack for float time sums landing a hair short of a frame or exit boundary.
constexpr double kSlack = 1e-9;

void RunAnimators(World& world)
{
    auto* list = world.FindService<AnimatorList>();
    if (list == nullptr || list->ids.empty()) return;
    // An animator enabled during this loop is not in the copy and waits for the next step; one
    // disabled or destroyed by an earlier event is caught by the checks below.
    const std::vector<ComponentId> ids = list->ids;  // events may enable or disable animators
    const Time& t = world.time();
    for (ComponentId id : ids) {
        auto* a = static_cast<Animator*>(world.Resolve(id));
        if (a == nullptr || !a->IsActiveAndEnabled() || a->GetObject().IsDestroying()) continue;
        a->Advance(a->unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
}

UV_WORLD_INSTALLER([](World& world) {
    world.Service<AnimatorList>();
    world.AddSystem(Phase::Animation, RunAnimators);
});

// The name getters return references, so the "no state" answer needs a string that outlives the
// call.
const std::string kEmpty;

}  // namespace

void Animator::operations(Operations<Animator>& ops)
{
    ops.Add("Play", &Animator::PlayState);
    ops.Add("PlayFromStart", &Animator::PlayStateFromStart);
}

void Animator::Awake()
{
    // Enters the default state and shows its frame now, ahead of the first Advance.
    Sync();
    ApplySprite();
}

void Animator::OnEnable() { GetObject().GetWorld().Service<AnimatorList>().ids.push_back(Id()); }

void Animator::OnDisable()
{
    if (auto* list = GetObject().GetWorld().FindService<AnimatorList>()) std::erase(list->ids, Id());
}

std::string Animator::Describe() const
{
    std::string where = "'" + GetObject().Name() + "'";
    if (running_ && !running_->assetPath.empty()) where += " (" + running_->assetPath + ")";
    return where;
}

void Animator::WarnOnce(const std::string& key, const std::string& text) const
{
    // The set of keys belongs to this animator, so a mistake repeated every frame is logged once
    // per object and key.
    if (warned_.insert(key).second) log::Warn("animator on " + Describe() + ": " + text);
}

// Brings the running state in line with the set assigned in set_, and returns whether there is
// one. When the set changes, the state is carried over by name, its time as a share of the clip,
// and parameters by name and type. Play, the setters and Advance call it first, so their lookups
// use the assigned set.
bool Animator::Sync()
{
    if (set_.asset == running_) return running_ != nullptr;
    std::string previous;
    double normalized = 0;
    // Must run before running_ changes, since Current reads the old set. Time 0.5 in a 2 s clip is
    // kept as 0.25 and becomes 1.0 in a 4 s clip of the new set.
    if (const AnimationState* s = Current()) {
        previous = s->name;
        normalized = time_ / s->clip.Length();
    }
    std::shared_ptr<AnimationSet> old = running_;
    std::vector<int> oldValues = values_;
    running_ = set_.asset;
    // Tells an Advance or FireEvents still on the stack that its state is out of date.
    ++epoch_;
    values_.clear();
    if (!running_) {
        state_ = -1;
        time_ = 0;
        return false;
    }
    for (const AnimationParameter& p : running_->parameters) {
        int value = p.defaultValue;
        if (old) {
            int i = old->FindParameter(p.name);
            // The type must match too: a bool that is now an int starts from its default.
            if (i >= 0 && old->parameters[static_cast<size_t>(i)].type == p.type) value = oldValues[static_cast<size_t>(i)];
        }
        values_.push_back(value);
    }
    int keep = previous.empty() ? -1 : running_->FindState(previous);
    if (keep >= 0) {
        state_ = keep;
        time_ = normalized * running_->states[static_cast<size_t>(keep)].clip.Length();
    } else {
        state_ = running_->defaultState;
        time_ = 0;
        // A state entered anew fires the events on its first frame; a state kept above leaves the
        // flag as it was.
        fresh_ = true;
    }
    return true;
}

void Animator::SetAnimationSet(std::shared_ptr<AnimationSet> set)
{
    set_.asset = std::move(set);
    // A null set leaves no current state, and ApplySprite then leaves the last sprite showing.
    Sync();
    ApplySprite();
}

const AnimationState* Animator::Current() const
{
    // Null stands for no set as well as for a state index outside it; the getters below turn it
    // into an empty name or zero.
    if (!running_ || state_ < 0 || static_cast<size_t>(state_) >= running_->states.size()) return nullptr;
    return &running_->states[static_cast<size_t>(state_)];
}

void Animator::Enter(int state, double time)
{
    state_ = state;
    time_ = std::max(0.0, time);
    fresh_ = true;
    // Raised even when the same state is entered again, so an event that restarts its own state
    // also stops the rest of that step.
    ++epoch_;
}

bool Animator::Play(std::string_view state, bool restart)
{
    if (!Sync()) {
        WarnOnce("noset", "Play('" + std::string(state) + "') without an animation set");
        return false;
    }
    int s = running_->FindState(state);
    if (s < 0) {
        WarnOnce("state:" + std::string(state), "no state '" + std::string(state) + "'");
        return false;
    }
    // Asking for the state already playing succeeds without touching its time, so callers may ask
    // every frame.
    if (s == state_ && !restart) return true;
    Enter(s, 0);
    ApplySprite();
    return true;
}

bool Animator::PlayAt(std::string_view state, float normalizedTime)
{
    if (!Play(state, true)) return false;
    // Play has marked the state fresh, so the next step fires events from this point on, including
    // one exactly here, but none before it. Zero, negative and non-finite values start at 0.
    if (normalizedTime > 0 && std::isfinite(normalizedTime)) time_ = normalizedTime * Current()->clip.Length();
    ApplySprite();
    return true;
}

// Returns an index into values_, which runs parallel to the set's parameters, or -1 with a
// warning. A parameter of the wrong type counts as missing. The getters are const and cannot Sync,
// so they read the set last synced.
int Animator::ParameterFor(std::string_view name, ParameterType type) const
{
    const char* kind = type == ParameterType::Bool ? "bool" : "int";
    if (!running_) {
        WarnOnce("noset", "parameter '" + std::string(name) + "' used without an animation set");
        return -1;
    }
    int i = running_->FindParameter(name);
    if (i < 0 || running_->parameters[static_cast<size_t>(i)].type != type) {
        WarnOnce(std::string("param:") + kind + ":" + std::string(name),
                 std::string("no ") + kind + " parameter '" + std::string(name) + "'");
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value)
{
    Sync();
    int i = ParameterFor(name, ParameterType::Bool);
    // Bools are kept as 0 or 1, so Ready can test both types as ints.
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const
{
    int i = ParameterFor(name, ParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetInteger(std::string_view name, int value)
{
    Sync();
    int i = ParameterFor(name, ParameterType::Int);
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const
{
    int i = ParameterFor(name, ParameterType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

bool Animator::HasParameter(std::string_view name) const { return running_ && running_->FindParameter(name) >= 0; }

const std::string& Animator::CurrentStateName() const
{
    const AnimationState* s = Current();
    return s != nullptr ? s->name : kEmpty;
}

const std::string& Animator::CurrentClipName() const
{
    const AnimationState* s = Current();
    return s != nullptr ? s->clip.name : kEmpty;
}

float Animator::CurrentClipLength() const
{
    const AnimationState* s = Current();
    return s != nullptr ? s->clip.Length() : 0.0f;
}

float Animator::CurrentStateLength() const
{
    const AnimationState* s = Current();
    if (s == nullptr) return 0;
    // Counts the state's speed but not the animator's own: a 1 s clip at speed 2 lasts 0.5 s. A
    // speed of zero or less gives the plain clip length instead of dividing by it.
    return s->speed > 0 ? s->clip.Length() / s->speed : s->clip.Length();
}

float Animator::NormalizedTime() const
{
    const AnimationState* s = Current();
    // Not wrapped or capped: halfway through the third loop this is 2.5.
    return s != nullptr ? static_cast<float>(time_ / s->clip.Length()) : 0.0f;
}

int Animator::CurrentFrame() const
{
    const AnimationState* s = Current();
    if (s == nullptr) return 0;
    const double fd = s->clip.frameDuration;
    const auto n = static_cast<long long>(s->clip.frames.size());
    double local = time_;
    // Four frames of 0.25 s at time 2.6 wrap to 0.6, which is frame 2. A clip that does not loop
    // runs past its end and the clamp holds its last frame.
    if (s->clip.loop) {
        const double length = fd * static_cast<double>(n);
        local = time_ - std::floor(time_ / length) * length;
    }
    auto frame = static_cast<long long>(std::floor(local / fd + kSlack));
    return static_cast<int>(std::clamp(frame, 0LL, n - 1));
}

void Animator::ApplySprite()
{
    const AnimationState* s = Current();
    if (s == nullptr) return;
    auto* r = GetObject().GetComponent<SpriteRenderer>();
    // Without a renderer only the picture is missing; time, events and transitions still run.
    if (r == nullptr) return;
    const Sprite& frame = s->clip.frames[static_cast<size_t>(CurrentFrame())];
    if (!(r->sprite == frame)) r->sprite = frame;
}

// One step: move the time, fire the events passed, take at most one transition, then show the
// frame. Events come first so that parameters they set count for the transition in the same step.
void Animator::Advance(float seconds)
{
    if (!Sync()) return;
    std::shared_ptr<AnimationSet> hold = running_;  // an event may replace the set
    const AnimationState& state = *Current();
    const double step = static_cast<double>(seconds) * std::max(speed, 0.0f) * state.speed;
    // With no time passed, or a speed of zero or less, nothing happens at all: transitions are not
    // tested either.
    if (!(step > 0) || !std::isfinite(step)) return;
    const double from = time_;
    const bool fresh = fresh_;
    time_ += step;
    // Cleared before the events fire, so a Play made by one of them can set it again for the new
    // state.
    fresh_ = false;
    const unsigned long epoch = epoch_;
    FireEvents(state, from, time_, fresh);
    if (epoch_ != epoch) return;  // an event played another state or replaced the set
    TakeTransition(from, time_);
    ApplySprite();
}

void Animator::FireEvents(const AnimationState& state, double from, double to, bool fresh)
{
    const AnimationClip& clip = state.clip;
    if (clip.events.empty()) return;
    const double fd = clip.frameDuration;
    const double length = fd * static_cast<double>(clip.frames.size());
    long long first = 0, last = 0;
    if (clip.loop) {
        // From the loop before `from`: its end event sits where this loop starts.
        first = std::max(0LL, static_cast<long long>(std::floor(from / length)) - 1);
        last = static_cast<long long>(std::floor(to / length));
        // A step ending in loop 99 starts no earlier than loop 36.
        if (last - first + 1 > kMaxLoopsPerStep) first = last - kMaxLoopsPerStep + 1;
    }
    const unsigned long epoch = epoch_;
    for (long long loop = first; loop <= last; ++loop) {
        const double base = static_cast<double>(loop) * length;
        for (const AnimationEvent& e : clip.events) {
            const double at = base + fd * e.frame;
            if (at > to + kSlack) break;  // events are sorted by frame
            // The window is (from, to], and [from, to] for a state that has just been entered.
            if (!(at > from + kSlack || (fresh && at >= from - kSlack))) continue;
            Call(state, e);
            // The remaining events belong to a state that has been left or restarted.
            if (epoch_ != epoch) return;
        }
    }
}

void Animator::Call(const AnimationState& state, const AnimationEvent& event)
{
    Object& o = GetObject();
    const ComponentType* only = event.component.empty() ? nullptr : ComponentRegistry::Find(event.component);
    // Receivers first: an operation may add or remove components.
    std::vector<std::pair<ComponentId, const ComponentType*>> receivers;
    for (Component* c : o.GetComponents<Component>()) {
        const ComponentType* type = ComponentRegistry::Find(*c);
        if (type == nullptr || (only != nullptr && type != only)) continue;
        // An event that names no component goes to each component on the object that has the
        // operation.
        if (type->operations.count(event.operation) == 0) continue;
        receivers.emplace_back(c->Id(), type);
    }
    if (receivers.empty()) {
        WarnOnce("event:" + state.name + ":" + event.operation,
                 "event '" + event.operation + "' of state '" + state.name + "' has no receiver on the object");
        return;
    }
    World& world = o.GetWorld();
    for (const auto& [id, type] : receivers) {
        // Resolved again here because an earlier receiver may have removed this one.
        if (Component* c = world.Resolve(id)) type->Call(*c, event.operation, event.argument);
    }
}

// True when all conditions hold and the exit time, if there is one, has been reached. A transition
// with neither is ready at once.
bool Animator::Ready(const AnimationTransition& t, const AnimationClip& clip, double from, double to) const
{
    for (const AnimationCondition& c : t.conditions) {
        const int v = values_[static_cast<size_t>(c.parameter)];
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::Is:
            case ConditionMode::Equals: holds = v == c.value; break;
            case ConditionMode::NotEquals: holds = v != c.value; break;
            case ConditionMode::Greater: holds = v > c.value; break;
            case ConditionMode::Less: holds = v < c.value; break;
        }
        if (!holds) return false;
    }
    if (!t.exitTime) return true;
    const double length = static_cast<double>(clip.frameDuration) * static_cast<double>(clip.frames.size());
    const double e = *t.exitTime;
    const double nTo = to / length + kSlack;
    // Stays true once the exit time is passed, so a condition met later still lets the transition
    // go.
    if (!clip.loop) return nTo >= e;
    // Some pass e + k (k = 0, 1, ...) inside [from, to].
    const double k = std::max(0.0, std::ceil(from / length - e - kSlack));
    return e + k <= nTo;
}

bool Animator::TakeTransition(double from, double to)
{
    const AnimationSet& set = *running_;
    const AnimationState& state = set.states[static_cast<size_t>(state_)];
    // Order decides: the set's any-state transitions come before the state's own, and the first
    // one ready wins.
    for (const AnimationTransition& t : set.anyState) {
        // Skipping the current state keeps a condition that stays true from restarting it on every
        // step. A state's own transitions have no such test and may lead back to it.
        if (t.to != state_ && Ready(t, state.clip, from, to)) {
            // The new state starts at 0; time past the exit point is not carried over.
            Enter(t.to, 0);
            return true;
        }
    }
    for (const AnimationTransition& t : state.transitions) {
        if (Ready(t, state.clip, from, to)) {
            Enter(t.to, 0);
            return true;
        }
    }
    return false;
}

}  // namespace uv
