// Reading feedback effects and presets from content, and laying presets over steps.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>

#include "platform/animation/feedback.h"

namespace uv {
namespace {

/// A punch amount: one factor for both axes, or [x, y].
struct ScaleAmount {
    Vec2 value;
};

}  // namespace

template <>
struct FieldTraits<ScaleAmount> {
    // A single number fills both axes, so 1.2 gives {1.2, 1.2}, while [1.2, 0.8] goes through the
    // Vec2 reader. Any other JSON type is reported with both accepted forms.
    static void Read(const Json& j, ScaleAmount& out, FieldReader& r)
    {
        if (j.is_number()) {
            float f = j.get<float>();
            out.value = {f, f};
            return;
        }
        if (!j.is_array()) r.Fail("a scale factor or [x, y]", j);
        FieldTraits<Vec2>::Read(j, out.value, r);
    }
    static OrderedJson Write(const ScaleAmount& v) { return FieldTraits<Vec2>::Write(v.value); }
};

namespace {

// One row of the table that drives reading, writing and preset matching. A setting missing from
// `keys` is neither read for that kind nor accepted in a preset entry for it.
struct KindInfo {
    FeedbackKind kind;
    const char* name;
    /// Settings the kind reads, besides "kind" and "label".
    std::vector<std::string_view> keys;
    bool needsDuration;
};

// Rows must stay in the order of the FeedbackKind enumerators, because InfoOf uses the enum value
// as the index. A new kind needs a row at its enum position, a larger array size, and a case in
// the switches of ReadSettings, CheckStep and Write.
const std::array<KindInfo, 7>& Kinds()
{
    static const std::array<KindInfo, 7> kinds = {{
        {FeedbackKind::Flash, "Flash", {"target", "delay", "duration", "period"}, true},
        {FeedbackKind::ScalePunch, "ScalePunch", {"target", "delay", "duration", "amount"}, true},
        {FeedbackKind::Shake, "Shake", {"delay", "duration", "amplitude", "decay"}, true},
        {FeedbackKind::Sound, "Sound", {"delay", "clip", "volume"}, false},
        {FeedbackKind::Rumble, "Rumble", {"delay", "duration", "strength"}, true},
        {FeedbackKind::Pause, "Pause", {"delay", "duration"}, true},
        {FeedbackKind::SetActive, "SetActive", {"target", "delay", "duration", "active"}, false},
    }};
    return kinds;
}

const KindInfo& InfoOf(FeedbackKind kind) { return Kinds()[static_cast<size_t>(kind)]; }

bool Accepts(const KindInfo& info, std::string_view key)
{
    return std::find(info.keys.begin(), info.keys.end(), key) != info.keys.end();
}

/// Reads the settings of the step's kind that `r`'s object holds (the others are left to Finish).
void ReadSettings(FieldReader& r, FeedbackStep& s)
{
    const KindInfo& info = InfoOf(s.kind);
    if (Accepts(info, "target")) r("target", s.target);
    // Read without asking Accepts, since every row of the table lists "delay".
    r("delay", s.delay);
    if (Accepts(info, "duration")) r("duration", s.duration);
    switch (s.kind) {
        case FeedbackKind::Flash: r("period", s.period); break;
        case FeedbackKind::ScalePunch: {
            // Starts from the current amount because the value is copied back even when the object
            // has no "amount"; a preset that changes only the duration thus keeps the step's
            // punch.
            ScaleAmount a{s.amount};
            r("amount", a);
            s.amount = a.value;
            break;
        }
        case FeedbackKind::Shake:
            r("amplitude", s.amplitude);
            r("decay", s.decay);
            break;
        case FeedbackKind::Sound:
            r("clip", s.clip);
            r("volume", s.volume);
            break;
        case FeedbackKind::Rumble: r("strength", s.strength); break;
        case FeedbackKind::Pause: break;
        case FeedbackKind::SetActive: r("active", s.active); break;
    }
}

// Joins the reader's path and the key into the error's location: "/steps/0" and "delay" give
// "/steps/0/delay". It never returns, so callers may rely on the checked condition afterwards.
[[noreturn]] void FailAt(const FieldReader& r, const std::string& key, const std::string& what)
{
    throw ContentError(r.Context().file, r.Path() + "/" + key, what);
}

/// Checks the ranges of the settings; with `complete`, also what the kind cannot do without.
void CheckStep(const FeedbackStep& s, const FieldReader& r, bool complete)
{
    // Must run before the sign checks below: NaN compares false with everything, so `s.delay < 0`
    // alone would let it through.
    auto finite = [&](const char* key, float v) {
        if (!std::isfinite(v)) FailAt(r, key, "expected a finite number");
    };
    finite("delay", s.delay);
    finite("duration", s.duration);
    if (s.delay < 0) FailAt(r, "delay", "the delay must be 0 or more seconds");
    if (s.duration < 0) FailAt(r, "duration", "the duration must be 0 or more seconds");
    switch (s.kind) {
        case FeedbackKind::Flash:
            finite("period", s.period);
            if (s.period < 0) FailAt(r, "period", "the period must be 0 or more seconds");
            break;
        case FeedbackKind::ScalePunch:
            finite("amount", s.amount.x);
            finite("amount", s.amount.y);
            if (!(s.amount.x > 0) || !(s.amount.y > 0)) FailAt(r, "amount", "scale factors must be above 0");
            break;
        case FeedbackKind::Shake:
            finite("amplitude", s.amplitude);
            if (s.amplitude < 0) FailAt(r, "amplitude", "the amplitude must be 0 or more world units");
            break;
        case FeedbackKind::Sound:
            // Written as a negated range so that NaN, which fails both comparisons, is rejected
            // without a separate finite check.
            if (!(s.volume >= 0 && s.volume <= 1)) FailAt(r, "volume", "the volume must be from 0 to 1");
            // Skipped for a preset entry on its own, which may change just the volume and leave
            // the clip to the step it lands on.
            if (complete && !s.clip) FailAt(r, "clip", "a sound step needs its clip");
            break;
        case FeedbackKind::Rumble:
            if (!(s.strength >= 0 && s.strength <= 1)) FailAt(r, "strength", "the strength must be from 0 to 1");
            break;
        case FeedbackKind::Pause:
        case FeedbackKind::SetActive: break;
    }
    // Sound and SetActive pass with a duration of 0; for the other kinds 0 is in range but leaves
    // nothing to play, so only a complete step is held to this.
    if (complete && InfoOf(s.kind).needsDuration && !(s.duration > 0))
        FailAt(r, "duration", std::string("a ") + InfoOf(s.kind).name + " step needs a duration above 0");
}

}  // namespace

const char* FeedbackKindName(FeedbackKind kind) { return InfoOf(kind).name; }

// Finds the kind first, since it decides which settings are read, then fills a local step and
// checks it. `out` is assigned last, so a failed read leaves it as it was.
void FieldTraits<FeedbackStep>::Read(const Json& j, FeedbackStep& out, FieldReader& r)
{
    if (!j.is_object()) r.Fail("a step object", j);
    auto k = j.find("kind");
    std::string known;
    for (const KindInfo& info : Kinds()) known += (known.empty() ? "" : ", ") + std::string(info.name);
    if (k == j.end() || !k->is_string()) FailAt(r, "kind", "expected the step's kind (" + known + ")");
    const KindInfo* info = nullptr;
    for (const KindInfo& i : Kinds()) {
        if (k->get<std::string>() == i.name) info = &i;
    }
    if (info == nullptr) FailAt(r, "kind", "unknown kind '" + k->get<std::string>() + "' (kinds: " + known + ")");
    FeedbackStep s;
    s.kind = info->kind;
    // The default label is the kind's name. Two Flash steps without labels therefore both become
    // "Flash", and Feedback::fields rejects the second.
    s.label = info->name;
    FieldReader nested(j, r.Path(), r.Context());
    nested("label", s.label);
    if (s.label.empty()) FailAt(r, "label", "a label must not be empty");
    ReadSettings(nested, s);
    // "kind" was read by hand above, so it is named here as expected; a key that belongs to
    // another kind, such as "volume" on a Flash, is still left over and is an error.
    nested.Finish({"kind"});
    CheckStep(s, r, true);
    out = std::move(s);
}

OrderedJson FieldTraits<FeedbackStep>::Write(const FeedbackStep& v)
{
    OrderedJson o;
    o["kind"] = FeedbackKindName(v.kind);
    o["label"] = v.label;
    o["delay"] = v.delay;
    const KindInfo& info = InfoOf(v.kind);
    // Target and duration are written only for kinds that accept them, because Read would refuse
    // them on the others.
    if (Accepts(info, "target")) o["target"] = v.target;
    if (Accepts(info, "duration")) o["duration"] = v.duration;
    switch (v.kind) {
        case FeedbackKind::Flash: o["period"] = v.period; break;
        case FeedbackKind::ScalePunch: o["amount"] = FieldTraits<Vec2>::Write(v.amount); break;
        case FeedbackKind::Shake:
            o["amplitude"] = v.amplitude;
            o["decay"] = v.decay;
            break;
        case FeedbackKind::Sound:
            o["clip"] = FieldTraits<AudioClipRef>::Write(v.clip);
            o["volume"] = v.volume;
            break;
        case FeedbackKind::Rumble: o["strength"] = v.strength; break;
        case FeedbackKind::Pause: break;
        case FeedbackKind::SetActive: o["active"] = v.active; break;
    }
    return o;
}

UV_REGISTER_ASSET(Feedback);
UV_REGISTER_ASSET(FeedbackPreset);

// Walks the steps with `cursor` as the current start point. A Flash of 0.1 s, a Pause of 0.5 s and
// a Sound delayed by 0.2 s end at 0.1, 0.5 and 0.5 + 0.2 = 0.7, so the total is 0.7. Without steps
// it is 0.
float Feedback::TotalDuration() const
{
    double cursor = 0, total = 0;
    for (const FeedbackStep& s : steps) {
        const double end = cursor + s.delay + s.duration;
        total = std::max(total, end);
        // Only a pause moves the start point, and to its own end rather than to `total`: after a 2
        // s Shake and a 0.5 s Pause, the next step starts at 0.5 while the shake still runs.
        if (s.kind == FeedbackKind::Pause) cursor = end;
    }
    return static_cast<float>(total);
}

void Feedback::fields(FieldReader& r)
{
    steps.clear();
    r("steps", steps);
    // A feedback without steps is a mistake worth naming.
    if (steps.empty()) throw ContentError(r.Context().file, "/steps", "expected a list of one or more steps");
    std::set<std::string> labels;
    for (size_t i = 0; i < steps.size(); ++i) {
        // insert reports false for a label already present, so the error points at the later of
        // the two steps.
        if (!labels.insert(steps[i].label).second)
            throw ContentError(r.Context().file, "/steps/" + std::to_string(i) + "/label",
                               "a second step labelled '" + steps[i].label + "' (presets need unique labels)");
    }
}

std::shared_ptr<Feedback> Feedback::Load(const std::string& path) { return resources::Load<Feedback>(path); }

template <>
struct FieldTraits<FeedbackPreset::Entry> {
    static void Read(const Json& j, FeedbackPreset::Entry& out, FieldReader& r)
    {
        if (!j.is_object()) r.Fail("an object with \"step\" and the settings to change", j);
        auto step = j.find("step");
        if (step == j.end() || !step->is_string() || step->get<std::string>().empty())
            FailAt(r, "step", "expected the label of the step to change");
        // Works on a copy without "step", so that everything left in it must be a setting.
        Json settings = j;
        settings.erase("step");
        if (settings.empty()) r.Fail("an entry needs settings to change besides \"step\"");
        // Every key must be a setting of some kind, and one kind must have them all.
        const KindInfo* fit = nullptr;
        // Unknown keys are looked for first, so a misspelt one is named itself instead of being
        // reported as a mix of kinds.
        for (auto it = settings.begin(); it != settings.end(); ++it) {
            bool any = false;
            for (const KindInfo& info : Kinds()) any = any || Accepts(info, it.key());
            if (!any) FailAt(r, it.key(), "unknown setting '" + it.key() + "'");
        }
        // Takes the first kind in table order that has all the keys. {"duration": 0.3} settles on
        // Flash even if meant for a Shake, which is enough to check shared settings; {"amplitude":
        // 1, "volume": 1} fits no kind.
        for (const KindInfo& info : Kinds()) {
            bool all = true;
            for (auto it = settings.begin(); it != settings.end(); ++it) all = all && Accepts(info, it.key());
            if (all) {
                fit = &info;
                break;
            }
        }
        if (fit == nullptr) r.Fail("settings that one kind of step has (these belong to different kinds)");
        // Values are checked against that kind; the step a preset lands on is checked again.
        FeedbackStep probe;
        probe.kind = fit->kind;
        FieldReader nested(settings, r.Path(), r.Context());
        ReadSettings(nested, probe);
        nested.Finish();
        // The probe holds defaults for whatever the entry leaves out, so it is checked for ranges
        // only, not for a missing clip or duration.
        CheckStep(probe, r, false);
        out.step = step->get<std::string>();
        // Moved only now, as `nested` reads from `settings` until Finish.
        out.settings = std::move(settings);
    }
    static OrderedJson Write(const FeedbackPreset::Entry& e)
    {
        // Goes through text to turn the stored Json into the ordered type; "step" was erased on
        // reading and is put back after the settings.
        OrderedJson o = OrderedJson::parse(e.settings.dump());
        o["step"] = e.step;
        return o;
    }
};

void FeedbackPreset::fields(FieldReader& r)
{
    r("name", name);
    r("steps", entries);
    if (entries.empty()) throw ContentError(r.Context().file, "/steps", "expected a list of one or more entries");
}

// Does not compare labels: the caller picks the step that the entry names. An index past the end
// throws std::out_of_range.
void FeedbackPreset::ApplyEntry(size_t entry, FeedbackStep& step) const
{
    const Entry& e = entries.at(entry);
    ReadContext ctx;
    // A preset without an asset path is named in errors by its own name, as in "<preset Strong>".
    ctx.file = assetPath.empty() ? "<preset " + name + ">" : assetPath + ".json";
    FieldReader r(e.settings, "/steps/" + std::to_string(entry), ctx);
    // Changes a copy, so a throw leaves `step` untouched. Settings the entry does not mention keep
    // the step's values.
    FeedbackStep s = step;
    ReadSettings(r, s);
    r.Finish();
    // Checked as a complete step: {"duration": 0} passes when the preset is read, but fails here
    // on a Flash.
    CheckStep(s, r, true);
    step = std::move(s);
}

std::shared_ptr<FeedbackPreset> FeedbackPreset::Load(const std::string& path)
{
    return resources::Load<FeedbackPreset>(path);
}

}  // namespace uv
