// Reading and checking animation-set files (the format is in animation.h).
#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string_view>

#include "platform/animation/animation.h"

namespace uv {
namespace {
/// A field kept as JSON, to be checked by the set reader with exact places.
struct RawJson {
    Json value;
    // Read sets this, so an absent field can be told apart from one whose JSON value is null or
    // empty; Read(), ReadParameters() and fields() branch on it.
    bool present = false;
};
}  // namespace

// Lets a RawJson be passed to the field reader like any other field type. Reading copies the JSON
// without checking it, so type and range errors come later from SetReader, which knows the exact
// place of each value.
template <>
struct FieldTraits<RawJson> {
    static void Read(const Json& j, RawJson& out, FieldReader&)
    {
        out.value = j;
        out.present = true;
    }
    // Gives an empty JSON value whatever was read, so a set read through RawJson cannot be written
    // back by way of this trait.
    static OrderedJson Write(const RawJson&) { return {}; }
};

UV_REGISTER_ASSET(AnimationSet);

namespace {

/// Where the frames of a state come from.
struct Look {
    std::string sheet;
    // Place of the "sheet" field that won, which is the set's own when a state inherits it.
    // SheetOf() reports an unusable sheet here and not at the frame that first needed it.
    std::string sheetWhere;
    // 0 means that no "cell" was given. Cell numbers are then refused by ReadFrame(), while
    // rectangles still work.
    int cellW = 0;
    int cellH = 0;
    float pixelsPerUnit = 16;
    Vec2 pivot{0.5f, 0.5f};
};

// Must stay in the order of ConditionMode: ReadCondition() casts the index straight to the enum,
// so "notEquals" at index 2 becomes ConditionMode::NotEquals. A new mode must be added in both
// places and in that loop's bound.
const char* const kConditionModes[] = {"is", "equals", "notEquals", "greater", "less"};

// Fills an AnimationSet in place from raw JSON. The first error throws out of the whole read,
// which leaves the set partly filled, so a set whose read threw must not be used.
class SetReader {
public:
    SetReader(AnimationSet& set, std::string file) : set_(set), file_(std::move(file)) {}

    // Being noreturn is relied on by the callers: they use iterators and indexes right after a
    // failed check would have left, and ReadArgument() ends in this call without returning a
    // value.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const
    {
        throw ContentError(file_, where, what);
    }

    // Turns a misspelled field into an error where it would otherwise silently keep its default.
    // Callers check first that `j` is an object, because key() works only on iterators of objects.
    void CheckKeys(const Json& j, const std::string& where, std::initializer_list<std::string_view> keys) const
    {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
                Fail(where + "/" + it.key(), "unknown field '" + it.key() + "'");
        }
    }

    float Number(const Json& j, const std::string& where) const
    {
        if (!j.is_number()) Fail(where, "expected a number, found " + JsonKind(j));
        float v = j.get<float>();
        // A JSON number may be finite as a double and still too big for a float: 1e300 turns into
        // infinity in the conversion and is refused here.
        if (!std::isfinite(v)) Fail(where, "expected a finite number");
        return v;
    }

    int Whole(const Json& j, const std::string& where) const
    {
        // Goes by how the number is written, not by its value: 2 passes, 2.0 is refused as a
        // floating-point number.
        if (!j.is_number_integer()) Fail(where, "expected a whole number, found " + JsonKind(j));
        long long v = j.get<long long>();
        // Unsigned values need their own test because the conversion to long long can wrap:
        // 18446744073709551615 would arrive as -1 and pass the range check below.
        if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX))
            Fail(where, "expected a whole number in range");
        if (v < INT_MIN || v > INT_MAX) Fail(where, "expected a whole number in range");
        return static_cast<int>(v);
    }

    std::string Text(const Json& j, const std::string& where) const
    {
        if (!j.is_string()) Fail(where, "expected a string, found " + JsonKind(j));
        return j.get<std::string>();
    }

    bool Flag(const Json& j, const std::string& where) const
    {
        if (!j.is_boolean()) Fail(where, "expected true or false, found " + JsonKind(j));
        return j.get<bool>();
    }

    /// Reads the look fields of `j` over `base`.
    Look ReadLook(const Json& j, const std::string& where, Look base) const
    {
        // A key that is missing leaves `base` as it came in. That is the whole inheritance rule:
        // fields() passes a default Look for the set, and ReadState() passes the set's look for
        // each state.
        if (auto it = j.find("sheet"); it != j.end()) {
            base.sheet = Text(*it, where + "/sheet");
            base.sheetWhere = where + "/sheet";
        }
        if (auto it = j.find("cell"); it != j.end()) {
            if (!it->is_array() || it->size() != 2) Fail(where + "/cell", "expected [width, height] in pixels");
            base.cellW = Whole((*it)[0], where + "/cell/0");
            base.cellH = Whole((*it)[1], where + "/cell/1");
            if (base.cellW <= 0 || base.cellH <= 0) Fail(where + "/cell", "cell sizes must be above 0");
        }
        if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
            base.pixelsPerUnit = Number(*it, where + "/pixelsPerUnit");
            if (!(base.pixelsPerUnit > 0)) Fail(where + "/pixelsPerUnit", "pixels per unit must be above 0");
        }
        if (auto it = j.find("pivot"); it != j.end()) {
            if (!it->is_array() || it->size() != 2) Fail(where + "/pivot", "expected [x, y] from 0 to 1");
            base.pivot = {Number((*it)[0], where + "/pivot/0"), Number((*it)[1], where + "/pivot/1")};
        }
        return base;
    }

    // Pixel size of the look's sheet, kept per path for the life of the reader, so many frames on
    // one sheet ask the renderer once. `where` is the frame's place and is used only when there is
    // no sheet at all.
    PixelSize SheetOf(const Look& look, const std::string& where)
    {
        if (look.sheet.empty()) Fail(where, "frames need a \"sheet\" (on the state or the set)");
        if (auto it = sheets_.find(look.sheet); it != sheets_.end()) return it->second;
        PixelSize size;
        try {
            // The renderer's ContentError is caught and thrown again with this set's file and the
            // place of the "sheet" field, keeping its text in brackets.
            size = render::SheetSize(look.sheet);
        } catch (const ContentError& e) {
            Fail(look.sheetWhere, std::string("unusable sprite sheet (") + e.what() + ")");
        }
        sheets_[look.sheet] = size;
        return size;
    }

    Sprite ReadFrame(const Json& j, const Look& look, const std::string& where)
    {
        PixelSize sheet = SheetOf(look, where);
        Sprite s;
        s.sheet = look.sheet;
        s.pivot = look.pivot;
        s.pixelsPerUnit = look.pixelsPerUnit;
        if (j.is_number_integer()) {
            if (look.cellW <= 0) Fail(where, "a cell number needs a \"cell\" size (on the state or the set)");
            // Whole division drops a partial column or row: a sheet 70 pixels wide with 16-pixel
            // cells has 4 columns. A cell larger than the sheet gives 0 columns or rows, so the
            // range check below refuses every cell number before the division by `columns`.
            int columns = sheet.w / look.cellW;
            int rows = sheet.h / look.cellH;
            int cell = Whole(j, where);
            if (cell < 0 || cell >= columns * rows)
                Fail(where, "cell " + std::to_string(cell) + " is outside the sheet '" + look.sheet + "' (" +
                                std::to_string(columns * rows) + " cells of " + std::to_string(look.cellW) + "x" +
                                std::to_string(look.cellH) + ")");
            // Cells count left to right, then down. On a 64x32 sheet with 16x16 cells there are 4
            // columns, so cell 6 is column 2 of row 1 and starts at x 32, y 16.
            s.x = (cell % columns) * look.cellW;
            s.y = (cell / columns) * look.cellH;
            s.w = look.cellW;
            s.h = look.cellH;
            return s;
        }
        if (!j.is_array() || j.size() != 4) Fail(where, "expected a cell number or [x, y, w, h], found " + JsonKind(j));
        s.x = Whole(j[0], where + "/0");
        s.y = Whole(j[1], where + "/1");
        s.w = Whole(j[2], where + "/2");
        s.h = Whole(j[3], where + "/3");
        if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0)
            Fail(where, "a rectangle needs x and y of 0 or more and a size above 0");
        // Added as long long because x and w may each be as large as INT_MAX, and an int sum could
        // overflow and slip past the comparison.
        if (static_cast<long long>(s.x) + s.w > sheet.w || static_cast<long long>(s.y) + s.h > sheet.h)
            Fail(where, "the rectangle leaves the sheet '" + look.sheet + "' of " + std::to_string(sheet.w) + "x" +
                            std::to_string(sheet.h) + " pixels");
        return s;
    }

    // The JSON type decides the argument's type, so the authored form matters: 1 becomes an int
    // and 1.0 a float. Integers are tested before numbers in general because is_number() accepts
    // them too. Null gives an empty argument, the same as leaving the field out.
    Argument ReadArgument(const Json& a, const std::string& where) const
    {
        if (a.is_null()) return {};
        if (a.is_boolean()) return a.get<bool>();
        if (a.is_number_integer()) return Whole(a, where);
        if (a.is_number()) return Number(a, where);
        if (a.is_string()) return a.get<std::string>();
        Fail(where, "expected a bool, number or string, found " + JsonKind(a));
    }

    AnimationEvent ReadEvent(const Json& j, int frames, const std::string& where) const
    {
        if (!j.is_object()) Fail(where, "expected an event object, found " + JsonKind(j));
        CheckKeys(j, where, {"frame", "operation", "component", "argument"});
        AnimationEvent e;
        auto frame = j.find("frame");
        if (frame == j.end()) Fail(where + "/frame", "expected the frame the event fires at");
        e.frame = Whole(*frame, where + "/frame");
        // `frames` itself is allowed: a clip of 4 frames takes 0 to 4, where 4 is the moment its
        // last frame ends.
        if (e.frame < 0 || e.frame > frames)
            Fail(where + "/frame", "frame " + std::to_string(e.frame) + " is outside the clip's 0 to " +
                                       std::to_string(frames) + " (" + std::to_string(frames) + " is its end)");
        auto op = j.find("operation");
        if (op == j.end()) Fail(where + "/operation", "expected the operation to call");
        e.operation = Text(*op, where + "/operation");
        if (auto c = j.find("component"); c != j.end()) {
            e.component = Text(*c, where + "/component");
            // With a component named, the operation must be in that type's own table, so a wrong
            // name fails at load and not when the playhead gets there.
            const ComponentType* type = ComponentRegistry::Find(e.component);
            if (type == nullptr) Fail(where + "/component", "unknown component '" + e.component + "'");
            if (type->operations.count(e.operation) == 0)
                Fail(where + "/operation", "component " + e.component + " has no operation '" + e.operation + "'");
        } else {
            // Without a component it is enough that some registered type has the operation.
            // Whether the animated object carries such a component is not known at load time.
            if (!ComponentRegistry::AnyHasOperation(e.operation)) Fail(where + "/operation", "no component type has an operation '" + e.operation + "'");
        }
        if (auto a = j.find("argument"); a != j.end()) e.argument = ReadArgument(*a, where + "/argument");
        return e;
    }

    // Turns the parameter's name into its index, so ReadParameters() must have run before. The
    // parameter's type then decides which tests are allowed: bools take only "is", ints the other
    // four.
    AnimationCondition ReadCondition(const Json& j, const std::string& where) const
    {
        if (!j.is_object()) Fail(where, "expected a condition object, found " + JsonKind(j));
        CheckKeys(j, where, {"parameter", "is", "equals", "notEquals", "greater", "less"});
        auto p = j.find("parameter");
        if (p == j.end()) Fail(where + "/parameter", "expected a parameter name");
        std::string name = Text(*p, where + "/parameter");
        AnimationCondition c;
        c.parameter = set_.FindParameter(name);
        if (c.parameter < 0) Fail(where + "/parameter", "no parameter '" + name + "' in \"parameters\"");
        const AnimationParameter& param = set_.parameters[static_cast<size_t>(c.parameter)];
        int found = 0;
        // Goes through all modes without stopping at the first hit, so that a condition with two
        // tests is counted and refused below. "greater": 1 with "less": 4 in one object gives 2; a
        // range needs two conditions, which must both hold.
        for (int m = 0; m < 5; ++m) {
            auto it = j.find(kConditionModes[m]);
            if (it == j.end()) continue;
            ++found;
            std::string at = where + "/" + kConditionModes[m];
            c.mode = static_cast<ConditionMode>(m);
            if (param.type == ParameterType::Bool) {
                if (c.mode != ConditionMode::Is) Fail(at, "'" + name + "' is a bool parameter: test it with \"is\"");
                c.value = Flag(*it, at) ? 1 : 0;
            } else {
                if (c.mode == ConditionMode::Is)
                    Fail(at, "'" + name + "' is an int parameter: test it with equals, notEquals, greater or less");
                c.value = Whole(*it, at);
            }
        }
        if (found != 1) Fail(where, "expected exactly one of is, equals, notEquals, greater, less");
        return c;
    }

    // Stores the target as an index into the set's states. All state names must be known by then,
    // since a transition may lead to a state further down the list.
    AnimationTransition ReadTransition(const Json& j, const std::string& where) const
    {
        if (!j.is_object()) Fail(where, "expected a transition object, found " + JsonKind(j));
        CheckKeys(j, where, {"to", "exitTime", "conditions"});
        AnimationTransition t;
        auto to = j.find("to");
        if (to == j.end()) Fail(where + "/to", "expected the name of the state to go to");
        std::string target = Text(*to, where + "/to");
        t.to = set_.FindState(target);
        if (t.to < 0) Fail(where + "/to", "no state '" + target + "'");
        if (auto e = j.find("exitTime"); e != j.end()) {
            float v = Number(*e, where + "/exitTime");
            if (v < 0) Fail(where + "/exitTime", "the exit time must be 0 or more");
            t.exitTime = v;
        }
        if (auto c = j.find("conditions"); c != j.end()) {
            if (!c->is_array()) Fail(where + "/conditions", "expected a list of conditions, found " + JsonKind(*c));
            for (size_t i = 0; i < c->size(); ++i)
                t.conditions.push_back(ReadCondition((*c)[i], where + "/conditions/" + std::to_string(i)));
        }
        // Tests whether an exit time was given, not its value: an exit time of 0 without
        // conditions is accepted. An empty "conditions" list counts as none.
        if (t.conditions.empty() && !t.exitTime)
            Fail(where, "a transition needs conditions, an exit time or both");
        return t;
    }

    std::vector<AnimationTransition> ReadTransitions(const Json& j, const std::string& where) const
    {
        if (!j.is_array()) Fail(where, "expected a list of transitions, found " + JsonKind(j));
        std::vector<AnimationTransition> out;
        for (size_t i = 0; i < j.size(); ++i) out.push_back(ReadTransition(j[i], where + "/" + std::to_string(i)));
        return out;
    }

    void ReadParameters(const RawJson& raw)
    {
        if (!raw.present) return;
        const Json& j = raw.value;
        if (!j.is_object()) Fail("/parameters", "expected an object of parameter names and start values");
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string at = "/parameters/" + it.key();
            AnimationParameter p;
            p.name = it.key();
            if (p.name.empty()) Fail(at, "a parameter needs a name");
            // The start value also fixes the type: false makes a bool parameter, 0 an int one, and
            // 0.0 is refused. Conditions are checked against this type later.
            if (it->is_boolean()) {
                p.type = ParameterType::Bool;
                p.defaultValue = it->get<bool>() ? 1 : 0;
            } else if (it->is_number_integer()) {
                p.type = ParameterType::Int;
                p.defaultValue = Whole(*it, at);
            } else {
                Fail(at, "expected a bool or a whole number (the start value), found " + JsonKind(*it));
            }
            set_.parameters.push_back(std::move(p));
        }
    }

    /// First pass over the states: names, so that transitions may name later states.
    void ReadStateNames(const Json& states)
    {
        if (!states.is_array() || states.empty()) Fail("/states", "expected a list of one or more states");
        for (size_t i = 0; i < states.size(); ++i) {
            std::string at = "/states/" + std::to_string(i);
            const Json& s = states[i];
            if (!s.is_object()) Fail(at, "expected a state object, found " + JsonKind(s));
            CheckKeys(s, at, {"name", "clip", "frames", "fps", "frameDuration", "loop", "speed", "events",
                              "transitions", "sheet", "cell", "pixelsPerUnit", "pivot"});
            auto name = s.find("name");
            if (name == s.end()) Fail(at + "/name", "expected the state's name");
            AnimationState state;
            state.name = Text(*name, at + "/name");
            if (state.name.empty()) Fail(at + "/name", "a state needs a name");
            // FindState() sees only the states added so far, so the second of two equal names is
            // the one reported. Names must be unique because a lookup gives the first match.
            if (set_.FindState(state.name) >= 0) Fail(at + "/name", "a second state named '" + state.name + "'");
            // Exactly one state is added per JSON entry, in order, so set_.states[i] belongs to
            // states[i]. Read() pairs them by index in the second pass.
            set_.states.push_back(std::move(state));
        }
    }

    // Second pass: fills in everything but the name. Frames are read before events, which are
    // checked against the frame count, and transitions need the names of every state from the
    // first pass.
    void ReadState(const Json& s, AnimationState& state, const Look& setLook, const std::string& at)
    {
        Look look = ReadLook(s, at, setLook);
        AnimationClip& clip = state.clip;
        clip.name = state.name;
        if (auto c = s.find("clip"); c != s.end()) {
            clip.name = Text(*c, at + "/clip");
            if (clip.name.empty()) Fail(at + "/clip", "a clip name must not be empty");
        }
        auto frames = s.find("frames");
        if (frames == s.end() || !frames->is_array() || frames->empty())
            Fail(at + "/frames", "expected a list of one or more frames");
        for (size_t i = 0; i < frames->size(); ++i)
            clip.frames.push_back(ReadFrame((*frames)[i], look, at + "/frames/" + std::to_string(i)));
        auto fps = s.find("fps");
        auto fd = s.find("frameDuration");
        if (fps != s.end() && fd != s.end()) Fail(at + "/fps", "give either fps or frameDuration, not both");
        if (fps != s.end()) {
            float v = Number(*fps, at + "/fps");
            if (!(v > 0)) Fail(at + "/fps", "fps must be above 0");
            // Only the duration is stored: 8 fps becomes 0.125 seconds per frame.
            clip.frameDuration = 1.0f / v;
        } else if (fd != s.end()) {
            clip.frameDuration = Number(*fd, at + "/frameDuration");
            if (!(clip.frameDuration > 0)) Fail(at + "/frameDuration", "the frame duration must be above 0");
        } else {
            Fail(at, "expected fps or frameDuration");
        }
        // Catches values that are fine alone but overflow together: two frames of 3e38 seconds add
        // up to infinity as a float. A tiny fps can also give an infinite duration in the division
        // above.
        if (!std::isfinite(clip.Length())) Fail(at + "/fps", "the clip's length is out of range");
        if (auto l = s.find("loop"); l != s.end()) clip.loop = Flag(*l, at + "/loop");
        if (auto sp = s.find("speed"); sp != s.end()) {
            state.speed = Number(*sp, at + "/speed");
            if (state.speed < 0) Fail(at + "/speed", "the speed must be 0 or more");
        }
        if (auto ev = s.find("events"); ev != s.end()) {
            if (!ev->is_array()) Fail(at + "/events", "expected a list of events, found " + JsonKind(*ev));
            int count = static_cast<int>(clip.frames.size());
            for (size_t i = 0; i < ev->size(); ++i)
                clip.events.push_back(ReadEvent((*ev)[i], count, at + "/events/" + std::to_string(i)));
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.frame < b.frame; });
        }
        if (auto tr = s.find("transitions"); tr != s.end()) state.transitions = ReadTransitions(*tr, at + "/transitions");
    }

    // The order matters, because names become indexes as they are read: parameters first, for the
    // conditions; then all state names, for the transitions; then the states themselves, the
    // any-state transitions and the default state.
    void Read(const Look& setLook, const RawJson& parameters, const RawJson& states, const RawJson& anyState,
              const std::optional<std::string>& defaultState)
    {
        // The readers append to these lists, so they are emptied first; leftovers from an earlier
        // read would shift the indexes.
        set_.parameters.clear();
        set_.states.clear();
        set_.anyState.clear();
        ReadParameters(parameters);
        if (!states.present) Fail("/states", "expected a list of one or more states");
        ReadStateNames(states.value);
        for (size_t i = 0; i < states.value.size(); ++i)
            ReadState(states.value[i], set_.states[i], setLook, "/states/" + std::to_string(i));
        if (anyState.present) set_.anyState = ReadTransitions(anyState.value, "/anyState");
        set_.defaultState = 0;
        if (defaultState) {
            set_.defaultState = set_.FindState(*defaultState);
            if (set_.defaultState < 0) Fail("/defaultState", "no state '" + *defaultState + "'");
        }
    }

private:
    AnimationSet& set_;
    std::string file_;
    std::map<std::string, PixelSize> sheets_;
};

}  // namespace

// Compares exact names in list order. The index is what transitions and defaultState store, so
// states must not be reordered or removed once a set is read.
int AnimationSet::FindState(std::string_view name) const
{
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimationSet::FindParameter(std::string_view name) const
{
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Collects the top-level fields as raw JSON first and interprets them together afterwards, because
// parameters, states and transitions refer to one another and cannot be checked one field at a
// time.
void AnimationSet::fields(FieldReader& r)
{
    RawJson rawParameters, rawStates, rawAnyState;
    std::optional<std::string> rawDefaultState;
    // The look fields are read raw too, so that the set and its states check them the same way.
    RawJson sheet, cell, ppu, pivot;
    r("sheet", sheet);
    r("cell", cell);
    r("pixelsPerUnit", ppu);
    r("pivot", pivot);
    r("parameters", rawParameters);
    r("states", rawStates);
    r("anyState", rawAnyState);
    r("defaultState", rawDefaultState);
    // Rebuilds an object holding just the look fields that were given, so that ReadLook() finds
    // missing keys missing and keeps the defaults: 16 pixels per unit, a centred pivot, no sheet
    // and no cell size.
    Json lookJson = Json::object();
    if (sheet.present) lookJson["sheet"] = sheet.value;
    if (cell.present) lookJson["cell"] = cell.value;
    if (ppu.present) lookJson["pixelsPerUnit"] = ppu.value;
    if (pivot.present) lookJson["pivot"] = pivot.value;
    SetReader reader(*this, r.Context().file);
    // The empty place makes errors read "/sheet" or "/cell/0", where those of a state begin with
    // "/states/" and its number.
    Look setLook = reader.ReadLook(lookJson, "", Look{});
    reader.Read(setLook, rawParameters, rawStates, rawAnyState, rawDefaultState);
}

std::shared_ptr<AnimationSet> AnimationSet::Load(const std::string& path) { return resources::Load<AnimationSet>(path); }

}  // namespace uv
