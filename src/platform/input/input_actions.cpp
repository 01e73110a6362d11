// Input actions at run time: enabling, the binding mask, and the input update that turns device
// events into the started, performed and canceled phases of actions.
#include <algorithm>
#include <cctype>

#include "platform/content/content_error.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace uv::input {

namespace detail {

/// The assets a world updates.
struct Registry {
    // Set by Attach; Runtime::WorldOf hands it out, and gives null for an asset whose registry is
    // gone.
    World* world = nullptr;
    // Each asset is paired with its own alive flag. A copy of this list can outlast an asset, so
    // the flag has to be read before the pointer is followed.
    std::vector<std::pair<ActionAsset*, std::shared_ptr<bool>>> assets;
};

}  // namespace detail

namespace {

// World service that owns the registry. Assets reach it only through lock(), so an asset that
// outlives its world finds null instead of a dangling registry.
struct ActionService {
    std::shared_ptr<detail::Registry> registry = std::make_shared<detail::Registry>();
};

// Compares without regard to case, character by character. The sizes are compared first because
// std::equal reads as many characters of `b` as `a` has; the casts are there because std::tolower
// is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A one-component value keeps its sign, so -1 reads as -1; a wider one is reduced to its magnitude
// and loses its direction.
float AsFloat(const ControlValue& v) { return v.size == 1 ? v.v[0] : v.Magnitude(); }
// Components the value does not have read as 0, so a button read as a Vec2 gives (v, 0).
Vec2 AsVec2(const ControlValue& v) { return {v.v[0], v.size >= 2 ? v.v[1] : 0.0f}; }
Vec3 AsVec3(const ControlValue& v) { return {v.v[0], v.size >= 2 ? v.v[1] : 0.0f, v.size >= 3 ? v.v[2] : 0.0f}; }
// The threshold is fixed here and does not follow the press point of a Hold interaction.
bool AsBool(const ControlValue& v) { return v.Magnitude() >= 0.5f; }

// Press point of buttons without a Hold; also the threshold at which digital composite parts count
// as pressed.
constexpr float kDefaultPressPoint = 0.5f;
/// A pressed button counts as released below this share of its press point.
constexpr float kReleaseShare = 0.75f;
/// Slack for hold timeouts, so that float frame times summing to the duration still reach it.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// ---- Values ----------------------------------------------------------------------------------

template <> float CallbackContext::ReadValue<float>() const { return AsFloat(value); }
template <> Vec2 CallbackContext::ReadValue<Vec2>() const { return AsVec2(value); }
template <> Vec3 CallbackContext::ReadValue<Vec3>() const { return AsVec3(value); }
template <> bool CallbackContext::ReadValue<bool>() const { return AsBool(value); }
bool CallbackContext::ReadValueAsButton() const { return AsBool(value); }
// Reads the action's current value, which Step also refreshes when no handler is called; a
// CallbackContext keeps the value its callback was fired with.
template <> float Action::ReadValue<float>() const { return AsFloat(value_); }
template <> Vec2 Action::ReadValue<Vec2>() const { return AsVec2(value_); }
template <> Vec3 Action::ReadValue<Vec3>() const { return AsVec3(value_); }
template <> bool Action::ReadValue<bool>() const { return AsBool(value_); }

// ---- Binding mask ----------------------------------------------------------------------------

BindingMask BindingMask::FromGroups(std::string_view list)
{
    // Entries are trimmed and empty ones dropped: "Pad; Keys;" gives the two groups "Pad" and
    // "Keys".
    BindingMask m;
    while (!list.empty()) {
        size_t end = list.find(';');
        std::string_view g = list.substr(0, end);
        while (!g.empty() && std::isspace(static_cast<unsigned char>(g.front()))) g.remove_prefix(1);
        while (!g.empty() && std::isspace(static_cast<unsigned char>(g.back()))) g.remove_suffix(1);
        if (!g.empty()) m.groups.emplace_back(g);
        // The last entry has no separator. Going on would compute npos + 1, which wraps to 0,
        // removes nothing and loops forever.
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return m;
}

bool BindingMask::Matches(const Binding& binding) const
{
    // A binding without groups passes every mask, so a mask with no groups lets through just those
    // bindings.
    if (binding.groupList.empty()) return true;
    for (const auto& g : groups) {
        for (const auto& bg : binding.groupList) {
            if (SameName(g, bg)) return true;
        }
    }
    return false;
}

// Order counts: "A;B" and "B;A" differ here although they match the same bindings, so
// SetBindingMask treats a swap as a change.
bool BindingMask::operator==(const BindingMask& o) const { return groups == o.groups; }

// ---- The update ------------------------------------------------------------------------------

namespace detail {

// Static functions that work on the private state of actions, maps and assets; nothing is stored
// here. Update drives the rest: Evaluate collects sources and compares them with what the action
// last saw, Step picks the phase, and Fire calls the handlers.
struct Runtime {
    // One candidate value for an action, from a single control or from a whole composite.
    struct Source {
        // Binding index in the top 16 bits, reading key in the lower 48. It identifies the source
        // from one look to the next.
        uint64_t key;
        ControlValue value;
        float magnitude;
        uint8_t layout;
        uint16_t control;
        // False for a composite whose parts gave no reading; layout and control are then mere
        // zeros and must not be turned into a name.
        bool hasControl;
    };

    static World* WorldOf(const ActionAsset& asset)
    {
        auto r = asset.registry_.lock();
        return r ? r->world : nullptr;
    }

    static std::shared_ptr<bool> Alive(const ActionAsset& asset) { return asset.alive_; }

    // The resting value, sized by the expected control type so that it has the same shape as real
    // readings. Other type names keep the default size.
    static ControlValue Zero(const Action& a)
    {
        ControlValue z;
        const std::string& t = a.expectedControlType_;
        if (SameName(t, "Vector2") || SameName(t, "Stick") || SameName(t, "Dpad")) z.size = 2;
        if (SameName(t, "Vector3")) z.size = 3;
        if (SameName(t, "Quaternion")) z.size = 4;
        return z;
    }

    /// The values the action's active bindings give now: one per bound control, one per composite.
    static void Collect(World& world, const Action& a, std::vector<Source>& out)
    {
        const ActionMap& map = *a.map_;
        const ActionAsset& asset = *map.asset_;
        const ControlReader reader(world);
        std::vector<ControlReading> readings;
        for (size_t bi : a.bindings_) {
            const Binding& b = map.bindings_[bi];
            // Binding 3 gives 3 << 48, so one control bound twice yields two separate sources.
            // This holds while reading keys stay within 48 bits.
            const uint64_t base = static_cast<uint64_t>(bi) << 48;
            // Parts are read by the loop of the composite they follow, not as sources of their
            // own.
            if (b.isPartOfComposite) continue;
            if (!b.isComposite) {
                if (!asset.BindingActive(b)) continue;
                readings.clear();
                reader.Read(b.controls, readings);
                for (const auto& r : readings)
                    out.push_back({base | r.key, r.value, r.value.Magnitude(), r.layout, r.control, true});
                continue;
            }
            // Indexed by CompositePart; each slot keeps the strongest reading among the bindings
            // of that part.
            float part[5] = {0, 0, 0, 0, 0};
            bool any = false;
            // All 48 low bits set make one key for the composite as a whole, so moving from one
            // part to another is a change of value and not a new source.
            Source s{base | 0xFFFFFFFFFFFFull, {}, 0, 0, 0, false};
            float best = 0;
            // The parts of a composite follow it directly in the map's list; the first binding
            // that is not a part ends it. This order must be kept when bindings are edited.
            for (size_t pi = bi + 1; pi < map.bindings_.size() && map.bindings_[pi].isPartOfComposite; ++pi) {
                const Binding& p = map.bindings_[pi];
                if (!asset.BindingActive(p)) continue;
                // Set even if the part reads nothing: a composite at rest still yields a zero
                // source, while one whose parts are all masked out yields none.
                any = true;
                readings.clear();
                reader.Read(p.controls, readings);
                for (const auto& r : readings) {
                    float m = r.value.Magnitude();
                    auto& slot = part[static_cast<size_t>(p.part)];
                    slot = std::max(slot, m);
                    // The composite is named after its strongest part. The first reading is taken
                    // even at 0, and a tie keeps the earlier one.
                    if (!s.hasControl || m > best) {
                        s.layout = r.layout;
                        s.control = r.control;
                        s.hasControl = true;
                        best = m;
                    }
                }
            }
            if (!any) continue;
            auto get = [&](CompositePart p) {
                float v = part[static_cast<size_t>(p)];
                if (b.mode == CompositeMode::Analog) return v;
                return v >= kDefaultPressPoint ? 1.0f : 0.0f;
            };
            // Opposite parts cancel out: analog right 0.75 and left 0.25 give x = 0.5. Digital up
            // and right give (1, 1), which DigitalNormalized shortens to about (0.71, 0.71).
            Vec2 v{get(CompositePart::Right) - get(CompositePart::Left), get(CompositePart::Up) - get(CompositePart::Down)};
            if (b.mode == CompositeMode::DigitalNormalized) v = v.Normalized();
            s.value.size = 2;
            s.value.v[0] = v.x;
            s.value.v[1] = v.y;
            // Taken from the combined vector, so opposite keys held together count as not
            // actuated.
            s.magnitude = s.value.Magnitude();
            out.push_back(s);
        }
    }

    // Records the present readings without calling handlers. A control already held when the
    // action is enabled therefore does nothing until its value changes.
    static void Snapshot(World& world, Action& a)
    {
        std::vector<Source> sources;
        Collect(world, a, sources);
        a.stale_ = false;
        a.seen_.clear();
        for (const auto& s : sources) a.seen_.emplace_back(s.key, s.value);
    }

    /// Calls the handlers of one phase; false when they disabled or re-enabled the action or
    /// destroyed its asset, so that the caller stops.
    static bool Fire(Action& a, ActionPhase phase, const ControlValue& value, const std::string& control, double time)
    {
        // Holding the flag keeps it readable after a handler has destroyed the asset, and `a` with
        // it.
        std::shared_ptr<bool> alive = a.map_->asset_->alive_;
        // Enable and Disable both advance the epoch, so a difference after the handlers means that
        // one of them took effect.
        uint64_t epoch = a.epoch_;
        // Phase and value are set before the handlers run, so a handler that queries the action
        // sees the same state as its context.
        a.phase_ = phase;
        a.value_ = phase == ActionPhase::Canceled ? Zero(a) : value;
        CallbackContext ctx;
        ctx.action = &a;
        ctx.phase = phase;
        ctx.control = control;
        ctx.time = time;
        ctx.startTime = a.startTime_;
        ctx.value = a.value_;
        switch (phase) {
        case ActionPhase::Started: a.started.Invoke(ctx); break;
        case ActionPhase::Performed: a.performed.Invoke(ctx); break;
        case ActionPhase::Canceled: a.canceled.Invoke(ctx); break;
        default: break;
        }
        // The flag must be tested first: if it is false, `a` no longer exists and its epoch cannot
        // be read.
        if (!*alive || a.epoch_ != epoch) return false;
        // Canceled lasts only while its handlers run; afterwards the action is ready to start
        // again.
        if (phase == ActionPhase::Canceled) a.phase_ = ActionPhase::Waiting;
        return true;
    }

    // Compares current sources with those last seen and acts only on a difference.
    // `newSourcesCount` is true for the initial state check, where a control already held should
    // start the action.
    static void Evaluate(World& world, Action& a, double time, bool newSourcesCount)
    {
        std::vector<Source> sources;
        Collect(world, a, sources);
        a.stale_ = false;
        std::vector<size_t> changed;
        bool removed = false;
        for (size_t i = 0; i < sources.size(); ++i) {
            auto it = std::find_if(a.seen_.begin(), a.seen_.end(), [&](const auto& e) { return e.first == sources[i].key; });
            // A known source counts when its value differs. An unknown one counts only if asked
            // for and actuated; otherwise it is merely recorded, though it may still become the
            // driver when something else changes.
            if (it != a.seen_.end() ? !(it->second == sources[i].value) : newSourcesCount && sources[i].magnitude > 0)
                changed.push_back(i);
        }
        for (const auto& e : a.seen_) {
            bool present = std::any_of(sources.begin(), sources.end(), [&](const Source& s) { return s.key == e.first; });
            // A source that vanishes while actuated, say through the mask, counts as a release;
            // one that vanishes at rest does not.
            if (!present && e.second.Magnitude() > 0) removed = true;
        }
        // Stored before any handler runs. A handler may disable and re-enable the action, which
        // builds a fresh list that a later write would spoil.
        a.seen_.clear();
        for (const auto& s : sources) a.seen_.emplace_back(s.key, s.value);
        if (changed.empty() && !removed) return;

        auto name = [](const Source& s) { return s.hasControl ? ControlName(s.layout, s.control) : std::string(); };
        // Pass-through has no driver: each changed source performs on its own, so two controls
        // changed in one look give two Performed calls.
        if (a.type_ == ActionType::PassThrough) {
            for (size_t i : changed) {
                const Source& s = sources[i];
                if (a.phase_ == ActionPhase::Waiting) {
                    a.startTime_ = time;
                    a.driverControl_ = name(s);
                    if (!Fire(a, ActionPhase::Started, s.value, a.driverControl_, time)) return;
                }
                a.driverControl_ = name(s);
                if (!Fire(a, ActionPhase::Performed, s.value, a.driverControl_, time)) return;
            }
            if (removed && a.phase_ != ActionPhase::Waiting) {
                // The lost source has no reading left, so zero is performed without a control
                // name.
                if (!Fire(a, ActionPhase::Performed, Zero(a), std::string(), time)) return;
            }
            // Once all sources rest, the action returns to Waiting without a Canceled call. A
            // change to zero has already been performed above, and the next change fires Started
            // again.
            bool any = std::any_of(sources.begin(), sources.end(), [](const Source& s) { return s.magnitude > 0; });
            if (!any) {
                a.phase_ = ActionPhase::Waiting;
                a.value_ = Zero(a);
            }
            return;
        }

        // Value and Button: the most actuated control drives the action; on a tie it keeps its driver.
        const Source* driver = nullptr;
        // The first source is accepted even at rest, so the driver is null only when no binding
        // gave a source.
        for (const auto& s : sources) {
            if (driver == nullptr || s.magnitude > driver->magnitude ||
                (s.magnitude == driver->magnitude && s.key == a.driver_))
                driver = &s;
        }
        ControlValue value = driver != nullptr ? driver->value : Zero(a);
        float mag = driver != nullptr ? driver->magnitude : 0.0f;
        a.driver_ = driver != nullptr ? driver->key : 0;
        // The name is kept when the value falls to zero, so the Canceled callback still names the
        // control that was let go.
        if (driver != nullptr && (mag > 0 || a.driverControl_.empty())) a.driverControl_ = name(*driver);
        Step(a, value, mag, time);
    }

    /// Moves the action's phase for its new driving value.
    static void Step(Action& a, const ControlValue& value, float mag, double time)
    {
        // A copy, since Fire takes the name by reference and a handler may clear driverControl_ by
        // re-enabling the action.
        const std::string control = a.driverControl_;
        const bool hold = a.interaction_.kind == Interaction::Kind::Hold;
        if (hold || a.type_ == ActionType::Button) {
            const float press = hold ? a.interaction_.pressPoint : kDefaultPressPoint;
            // The gap between press and release stops a wavering value from toggling the action:
            // with a press point of 0.5, release comes below 0.375.
            const float release = press * kReleaseShare;
            switch (a.phase_) {
            case ActionPhase::Waiting:
                // A button starts at the slightest actuation, a hold only at its press point.
                if (mag >= press || (!hold && mag > 0)) {
                    a.startTime_ = time;
                    if (!Fire(a, ActionPhase::Started, value, control, time)) return;
                    // A button that jumps from 0 to 1 starts and performs in one step. A hold
                    // stops at Started and is performed by Timeouts.
                    if (!hold && mag >= press) Fire(a, ActionPhase::Performed, value, control, time);
                }
                break;
            case ActionPhase::Started:
                a.value_ = value;
                // Before it has performed, a button cancels only at zero, as it started from any
                // value above it; a hold cancels below the release point.
                if (hold ? mag < release : mag == 0) Fire(a, ActionPhase::Canceled, value, control, time);
                else if (!hold && mag >= press) Fire(a, ActionPhase::Performed, value, control, time);
                break;
            case ActionPhase::Performed:
                a.value_ = value;
                // For a button, 0.2 fires Started, 0.6 Performed, 0.4 nothing and 0.3 Canceled,
                // since 0.3 is below 0.375.
                if (mag < release) Fire(a, ActionPhase::Canceled, value, control, time);
                break;
            default: break;
            }
            return;
        }
        // Value: every change of a non-zero value is performed; back to zero cancels.
        if (mag > 0) {
            // The first non-zero value fires both Started and Performed, unless a Started handler
            // disables the action or destroys its asset.
            if (a.phase_ == ActionPhase::Waiting) {
                a.startTime_ = time;
                if (!Fire(a, ActionPhase::Started, value, control, time)) return;
                Fire(a, ActionPhase::Performed, value, control, time);
            } else if (!(value == a.value_)) {
                Fire(a, ActionPhase::Performed, value, control, time);
            }
        } else if (a.IsInProgress()) {
            Fire(a, ActionPhase::Canceled, value, control, time);
        }
    }

    // Returns a copy, because handlers may attach or destroy assets during a pass and so change
    // the registry's list. Assets attached meanwhile join at the next pass.
    static std::vector<std::pair<ActionAsset*, std::shared_ptr<bool>>> Assets(World& world)
    {
        return world.Service<ActionService>().registry->assets;
    }

    /// Calls `fn` for every enabled action of every attached asset, stopping at an asset that a
    /// handler destroyed.
    template <class Fn>
    static void ForEachEnabled(World& world, Fn&& fn)
    {
        for (auto& [asset, alive] : Assets(world)) {
            if (!*alive) continue;
            for (size_t m = 0; m < asset->maps_.size() && *alive; ++m) {
                auto& actions = asset->maps_[m]->actions_;
                for (size_t i = 0; i < actions.size() && *alive; ++i) {
                    // Tested when the action is reached, so one that a handler enables further on
                    // is still visited in the same pass.
                    if (actions[i]->enabled_) fn(*asset, *actions[i]);
                }
            }
        }
    }

    /// True when the event that changed `range` may have changed what `a` reads. An action that
    /// reads none of those slots would find every value as it last saw it: looking at it again
    /// changes nothing, unless its bindings or its mask changed since (it is stale then).
    static bool Affected(Action& a, const SlotRange& range)
    {
        // Stale actions must be looked at whatever the event touched, even if it changed no slot.
        if (a.stale_) return true;
        if (range.count == 0) return false;
        if (!a.readsKnown_) {
            const auto& bindings = a.map_->bindings_;
            // Built on first need and kept until the bindings change. Masked-out bindings are
            // included, so a new mask does not require a rebuild.
            a.reads_ = SlotSet{};
            for (size_t bi : a.bindings_) {
                a.reads_.Add(bindings[bi].controls);
                if (!bindings[bi].isComposite) continue;
                for (size_t pi = bi + 1; pi < bindings.size() && bindings[pi].isPartOfComposite; ++pi)
                    a.reads_.Add(bindings[pi].controls);
            }
            a.readsKnown_ = true;
        }
        return a.reads_.Touches(range);
    }

    // Both kinds of change make the next look necessary, but only changed bindings invalidate the
    // cached set of slots.
    static void MarkStale(ActionMap& map, bool bindingsChanged)
    {
        for (auto& a : map.actions_) {
            a->stale_ = true;
            if (bindingsChanged) a->readsKnown_ = false;
        }
    }

    /// Holds whose duration has passed by `time` are performed.
    static void Timeouts(World& world, double time)
    {
        ForEachEnabled(world, [&](ActionAsset&, Action& a) {
            if (a.interaction_.kind != Interaction::Kind::Hold || a.phase_ != ActionPhase::Started) return;
            // With a start at 2.0 and a duration of 0.5, a time of 2.4999995 is already enough.
            // The callback carries the time of this update, not the exact moment the hold fell
            // due.
            if (a.startTime_ + static_cast<double>(a.interaction_.duration) <= time + kTimeSlack)
                Fire(a, ActionPhase::Performed, a.value_, a.driverControl_, time);
        });
    }

    static void Update(World& world)
    {
        BeginDeviceUpdate(world);
        const double now = world.time().unscaledTime;
        ForEachEnabled(world, [&](ActionAsset& asset, Action& a) {
            // Runs before the events, so they meet sources already filtered by the new mask.
            // Controls the mask newly admits do not count as changes; actions awaiting their
            // initial check are left to the pass below.
            if (asset.maskChanged_ && !a.pendingCheck_) Evaluate(world, a, now, false);
        });
        // Cleared in a separate pass, since every enabled action of the asset has to see the flag
        // first.
        for (auto& [asset, alive] : Assets(world)) {
            if (*alive) asset->maskChanged_ = false;
        }
        ForEachEnabled(world, [&](ActionAsset&, Action& a) {
            if (!a.pendingCheck_) return;
            // Cleared before Evaluate, so that a handler which re-enables the action can request a
            // new check for the next update.
            a.pendingCheck_ = false;
            Evaluate(world, a, now, true);
        });
        // Only the events queued before this update: handlers may queue more for the next one.
        // Events carry the time of the frame before, by which every due hold was performed.
        for (size_t n = QueuedEvents(world); n > 0; --n) {
            double t = NextEventTime(world);
            // Events are applied and evaluated one at a time, so a press and release queued within
            // one frame both reach the actions.
            const SlotRange changed = ApplyNextEvent(world);
            ForEachEnabled(world, [&](ActionAsset&, Action& a) {
                // An action that a handler enabled during this loop and that wants an initial
                // check waits for it until the next update.
                if (!a.pendingCheck_ && Affected(a, changed)) Evaluate(world, a, t, false);
            });
        }
        // Comes after the events, so a release queued for this update cancels a hold before it can
        // be performed.
        Timeouts(world, now);
    }

    static void Attach(ActionAsset& asset, World& world)
    {
        auto& registry = world.Service<ActionService>().registry;
        registry->world = &world;
        // The entry shares the asset's flag, which stays readable after the asset itself is gone.
        registry->assets.emplace_back(&asset, asset.alive_);
        asset.registry_ = registry;
    }
};

}  // namespace detail

// ---- Actions, maps and assets ----------------------------------------------------------------

Action::~Action() = default;

// The pointers lead into the map's own list and last only as long as that list is unchanged.
std::vector<const Binding*> Action::Bindings() const
{
    std::vector<const Binding*> out;
    for (size_t i : bindings_) out.push_back(&map_->Bindings()[i]);
    return out;
}

void Action::Enable()
{
    // Enabling twice must not reset an action in progress.
    if (enabled_) return;
    enabled_ = true;
    ++epoch_;
    phase_ = ActionPhase::Waiting;
    value_ = detail::Runtime::Zero(*this);
    driver_ = 0;
    driverControl_.clear();
    seen_.clear();
    // With the check pending, seen_ stays empty and the next update treats held controls as new.
    // Otherwise a snapshot is taken now, and held controls are ignored until they change.
    pendingCheck_ = WantsInitialStateCheck();
    if (pendingCheck_) return;
    if (World* world = detail::Runtime::WorldOf(map_->Asset())) detail::Runtime::Snapshot(*world, *this);
    else stale_ = true;  // its first look takes the readings it compares against
}

void Action::Disable()
{
    if (!enabled_) return;
    const bool inProgress = IsInProgress();
    // Cleared before the Canceled handlers run, so a handler can call Enable again and have it
    // take effect.
    enabled_ = false;
    pendingCheck_ = false;
    ++epoch_;
    const uint64_t epoch = epoch_;
    seen_.clear();
    if (inProgress) {
        World* world = detail::Runtime::WorldOf(map_->Asset());
        // Without a world there is no clock, and the callback carries time 0.
        double now = world != nullptr ? world->time().unscaledTime : 0.0;
        phase_ = ActionPhase::Canceled;
        value_ = detail::Runtime::Zero(*this);
        CallbackContext ctx;
        ctx.action = this;
        ctx.phase = ActionPhase::Canceled;
        ctx.time = now;
        ctx.startTime = startTime_;
        ctx.value = value_;
        std::shared_ptr<bool> alive = detail::Runtime::Alive(map_->Asset());
        canceled.Invoke(ctx);
        // After a re-enable the phase belongs to that Enable and must not be overwritten with
        // Disabled; after destruction no member may be touched.
        if (!*alive || epoch_ != epoch) return;
    }
    phase_ = ActionPhase::Disabled;
}

// Uses the press point, not the release point: a performed button that has eased to 0.4 is still
// in progress but no longer pressed. A hold is pressed from Started on, before its duration has
// passed.
bool Action::IsPressed() const
{
    float press = interaction_.kind == Interaction::Kind::Hold ? interaction_.pressPoint : kDefaultPressPoint;
    return IsInProgress() && value_.Magnitude() >= press;
}

ActionMap::~ActionMap() = default;

// Names match without regard to case, ids exactly. An empty id is skipped, so an empty search
// string cannot hit an action for lacking one. The first match in map order wins.
Action* ActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const
{
    for (const auto& a : actions_) {
        if (SameName(a->Name(), nameOrId) || (!a->Id().empty() && a->Id() == nameOrId)) return a.get();
    }
    if (throwIfNotFound)
        throw ContentError(asset_->File(), "/maps", "an action '" + std::string(nameOrId) + "' in map '" + name_ + "'");
    return nullptr;
}

void ActionMap::Enable()
{
    for (auto& a : actions_) a->Enable();
}

void ActionMap::Disable()
{
    for (auto& a : actions_) a->Disable();
}

// True as soon as one action is enabled; a map without actions is never enabled.
bool ActionMap::Enabled() const
{
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->Enabled(); });
}

ActionAsset::~ActionAsset()
{
    *alive_ = false;
    // The registry may already be gone with its world. Passes under way hold copies of the list,
    // which is why the flag is cleared besides removing the entry.
    if (auto registry = registry_.lock()) {
        std::erase_if(registry->assets, [&](const auto& e) { return e.first == this; });
    }
}

ActionMap* ActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const
{
    for (const auto& m : maps_) {
        if (SameName(m->Name(), nameOrId) || (!m->Id().empty() && m->Id() == nameOrId)) return m.get();
    }
    if (throwIfNotFound) throw ContentError(file_, "/maps", "an action map '" + std::string(nameOrId) + "'");
    return nullptr;
}

// "Map/Action" is split at the first slash and searched in that map only. Without a slash the maps
// are tried in order and the first match wins.
Action* ActionAsset::FindAction(std::string_view path, bool throwIfNotFound) const
{
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        ActionMap* map = FindActionMap(path.substr(0, slash), throwIfNotFound);
        return map != nullptr ? map->FindAction(path.substr(slash + 1), throwIfNotFound) : nullptr;
    }
    for (const auto& m : maps_) {
        // Searches without throwing, so that a miss in one map moves on to the next.
        if (Action* a = m->FindAction(path)) return a;
    }
    if (throwIfNotFound) throw ContentError(file_, "/maps", "an action '" + std::string(path) + "'");
    return nullptr;
}

bool ActionAsset::Contains(const Action* action) const
{
    // The action is dereferenced to reach its map, so it must still exist.
    return action != nullptr && &action->Map().Asset() == this;
}

std::vector<Action*> ActionAsset::AllActions() const
{
    std::vector<Action*> out;
    for (const auto& m : maps_) {
        for (const auto& a : m->Actions()) out.push_back(a.get());
    }
    return out;
}

std::vector<const Binding*> ActionAsset::AllBindings() const
{
    std::vector<const Binding*> out;
    for (const auto& m : maps_) {
        for (const auto& b : m->Bindings()) out.push_back(&b);
    }
    return out;
}

void ActionAsset::Enable()
{
    for (auto& m : maps_) m->Enable();
}

void ActionAsset::Disable()
{
    for (auto& m : maps_) m->Disable();
}

int ActionAsset::FindControlSchemeIndex(std::string_view name) const
{
    for (size_t i = 0; i < schemes_.size(); ++i) {
        if (SameName(schemes_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

// Calls no handlers itself: it sets the flag for the next Update and marks the actions stale, so
// they are looked at even if no event touches their slots. An equal mask does nothing.
void ActionAsset::SetBindingMask(std::optional<BindingMask> mask)
{
    if (mask_ == mask) return;
    mask_ = std::move(mask);
    maskChanged_ = true;
    for (auto& m : maps_) detail::Runtime::MarkStale(*m, false);
}

// Without a mask every binding is active.
bool ActionAsset::BindingActive(const Binding& binding) const { return !mask_ || mask_->Matches(binding); }

namespace detail {
void AttachAsset(ActionAsset& asset, World& world) { Runtime::Attach(asset, world); }
// Needed after a map's bindings change; otherwise Affected goes on using the old slots and misses
// events for new controls.
void BindingsChanged(ActionMap& map) { Runtime::MarkStale(map, true); }
}  // namespace detail

// Adds the update to the input phase of each world the installer is run on.
UV_WORLD_INSTALLER([](World& world) { world.AddSystem(Phase::Input, [](World& w) { detail::Runtime::Update(w); }); });

}  // namespace uv::input
