// Input devices: the layouts of their controls, their state per world, the queue of device events
// and the paths that name controls in bindings.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace uv::input {
namespace {

// ---- Layouts ---------------------------------------------------------------------------------

constexpr int kMaxTouches = 10;
// Bits for ControlDesc::usages, tested with `&` in ParseControlPath; 0 stands for no usage.
constexpr uint8_t kSubmit = 1;
constexpr uint8_t kCancel = 2;

// Slots of the state of each layout.
constexpr uint16_t kMousePosition = 0, kMouseDelta = 2, kMouseScroll = 4, kMouseButtons = 6;
// The ten buttons fill slots 0 to 9, the d-pad 10 to 13 as up, down, left, right, the triggers 14
// and 15, and the two sticks 16 to 19 as x, y pairs.
constexpr uint16_t kPadDpad = 10, kPadTriggers = 14, kPadSticks = 16;
// The gap at 1 and 2 holds the pen's position.
constexpr uint16_t kPenTip = 0, kPenPressure = 3, kPenEraser = 4, kPenInRange = 5;
constexpr uint16_t kJoystickTrigger = 2;

/// How a control's value comes out of its device's slots.
enum class Read : uint8_t { One, Two, Three, Four, Pos, Neg, Dpad, DpadX, DpadY };

// `slot` is the first slot and `read` decides how many are used and how they combine. Controls may
// share slots: leftStick, leftStick/x, leftStick/left and leftStick/right all start at 16, so one
// write updates every one of them.
struct ControlDesc {
    std::string path;
    // Compared with patterns, which ParseControlPath lowercases too; `path` keeps the spelling for
    // names shown to people.
    std::string lower;
    Read read = Read::One;
    uint16_t slot = 0;
    uint8_t usages = 0;
    bool writable = false;  // by on-screen controls
};

struct LayoutDesc {
    const char* name = "";
    uint16_t slots = 0;
    // A control's index in here is its identity in ControlPattern matches and in ControlReading.
    std::vector<ControlDesc> controls;
};

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Add(LayoutDesc& l, std::string path, Read read, uint16_t slot, uint8_t usages = 0, bool writable = false)
{
    ControlDesc d;
    // Must come before the move below, which empties `path`.
    d.lower = Lower(path);
    d.path = std::move(path);
    d.read = read;
    d.slot = slot;
    d.usages = usages;
    d.writable = writable;
    l.controls.push_back(std::move(d));
}

/// A 2D control with its axes and its four directions.
void AddStick(LayoutDesc& l, const std::string& name, uint16_t slot, bool writable)
{
    // Only the 2D control takes `writable`. The axes and directions read the same two slots, so
    // writing the stick moves them along.
    Add(l, name, Read::Two, slot, 0, writable);
    Add(l, name + "/x", Read::One, slot);
    Add(l, name + "/y", Read::One, static_cast<uint16_t>(slot + 1));
    // Positive y is up and positive x is right. A stick at (0, -0.5) reads 0.5 on down and 0 on
    // up.
    Add(l, name + "/up", Read::Pos, static_cast<uint16_t>(slot + 1));
    Add(l, name + "/down", Read::Neg, static_cast<uint16_t>(slot + 1));
    Add(l, name + "/left", Read::Neg, slot);
    Add(l, name + "/right", Read::Pos, slot);
}

std::vector<LayoutDesc> BuildLayouts()
{
    // Sized up front and indexed by Layout. It never grows afterwards, so the references taken
    // below stay valid.
    std::vector<LayoutDesc> all(static_cast<size_t>(detail::Layout::Count));

    LayoutDesc& kb = all[static_cast<size_t>(detail::Layout::Keyboard)];
    kb.name = "Keyboard";
    kb.slots = static_cast<uint16_t>(Key::Count);
    // Expanded from the same key list for every entry, so the names line up with Key only as long
    // as both follow the order of UV_INPUT_KEYS.
    static const char* const kKeyNames[] = {
#define UV_INPUT_KEY_NAME(e, name, sdl) name,
        UV_INPUT_KEYS(UV_INPUT_KEY_NAME)
#undef UV_INPUT_KEY_NAME
    };
    for (uint16_t k = 0; k < static_cast<uint16_t>(Key::Count); ++k) {
        auto key = static_cast<Key>(k);
        uint8_t usages = 0;
        if (key == Key::Enter || key == Key::NumpadEnter) usages = kSubmit;
        if (key == Key::Escape) usages = kCancel;
        // A key's number is at once its control index and its slot. KeyName and IsKeyDown count on
        // that.
        Add(kb, kKeyNames[k], Read::One, k, usages);
    }

    LayoutDesc& mouse = all[static_cast<size_t>(detail::Layout::Mouse)];
    mouse.name = "Mouse";
    // Three x, y pairs in slots 0 to 5 and five buttons in 6 to 10.
    mouse.slots = 11;
    AddStick(mouse, "position", kMousePosition, false);
    AddStick(mouse, "delta", kMouseDelta, false);
    AddStick(mouse, "scroll", kMouseScroll, false);
    Add(mouse, "leftButton", Read::One, kMouseButtons + 0);
    Add(mouse, "rightButton", Read::One, kMouseButtons + 1);
    Add(mouse, "middleButton", Read::One, kMouseButtons + 2);
    Add(mouse, "backButton", Read::One, kMouseButtons + 3);
    Add(mouse, "forwardButton", Read::One, kMouseButtons + 4);
    // A second name for the left button's slot, so that "press" exists on mouse, touchscreen and
    // pen alike.
    Add(mouse, "press", Read::One, kMouseButtons + 0);

    LayoutDesc& pad = all[static_cast<size_t>(detail::Layout::Gamepad)];
    pad.name = "Gamepad";
    pad.slots = 20;
    const char* const buttons[] = {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder",
                                   "rightShoulder", "start", "select", "leftStickPress", "rightStickPress"};
    for (uint16_t b = 0; b < 10; ++b) {
        uint8_t usages = b == 0 ? kSubmit : b == 1 ? kCancel : 0;
        Add(pad, buttons[b], Read::One, b, usages, true);
    }
    // The 2D value is computed from the four direction slots on reading. Writing "dpad" therefore
    // has to fill all four, as WriteVirtualControl does.
    Add(pad, "dpad", Read::Dpad, kPadDpad, 0, true);
    Add(pad, "dpad/up", Read::One, kPadDpad + 0, 0, true);
    Add(pad, "dpad/down", Read::One, kPadDpad + 1, 0, true);
    Add(pad, "dpad/left", Read::One, kPadDpad + 2, 0, true);
    Add(pad, "dpad/right", Read::One, kPadDpad + 3, 0, true);
    Add(pad, "dpad/x", Read::DpadX, kPadDpad);
    Add(pad, "dpad/y", Read::DpadY, kPadDpad);
    Add(pad, "leftTrigger", Read::One, kPadTriggers + 0, 0, true);
    Add(pad, "rightTrigger", Read::One, kPadTriggers + 1, 0, true);
    AddStick(pad, "leftStick", kPadSticks + 0, true);
    AddStick(pad, "rightStick", kPadSticks + 2, true);

    LayoutDesc& touch = all[static_cast<size_t>(detail::Layout::Touchscreen)];
    touch.name = "Touchscreen";
    // Three slots for the primary touch and three for each tracked finger: press, x, y. Touch 4
    // starts at 3 + 3 * 4 = 15, with its position in 16 and 17.
    touch.slots = static_cast<uint16_t>(3 + 3 * kMaxTouches);
    auto addTouch = [&](const std::string& name, uint16_t slot) {
        Add(touch, name + "/press", Read::One, slot);
        AddStick(touch, name + "/position", static_cast<uint16_t>(slot + 1), false);
    };
    addTouch("primaryTouch", 0);
    Add(touch, "press", Read::One, 0);
    Add(touch, "position", Read::Two, 1);
    // The same formula for the base slot is used in ApplyTouch and Touches; all three have to
    // change together.
    for (int i = 0; i < kMaxTouches; ++i) addTouch("touch" + std::to_string(i), static_cast<uint16_t>(3 + 3 * i));

    LayoutDesc& pen = all[static_cast<size_t>(detail::Layout::Pen)];
    pen.name = "Pen";
    pen.slots = 6;
    Add(pen, "tip", Read::One, kPenTip);
    Add(pen, "press", Read::One, kPenTip);
    AddStick(pen, "position", 1, false);
    Add(pen, "pressure", Read::One, kPenPressure);
    Add(pen, "eraser", Read::One, kPenEraser);
    Add(pen, "inRange", Read::One, kPenInRange);

    LayoutDesc& joy = all[static_cast<size_t>(detail::Layout::Joystick)];
    joy.name = "Joystick";
    joy.slots = 3;
    AddStick(joy, "stick", 0, false);
    Add(joy, "trigger", Read::One, kJoystickTrigger);

    LayoutDesc& xr = all[static_cast<size_t>(detail::Layout::XRController)];
    xr.name = "XRController";
    xr.slots = 9;
    Add(xr, "devicePosition", Read::Three, 0);
    Add(xr, "deviceRotation", Read::Four, 3);
    Add(xr, "trigger", Read::One, 7);
    Add(xr, "grip", Read::One, 8);
    return all;
}

const std::vector<LayoutDesc>& Layouts()
{
    // Built on first use and never changed after, so pointers to its descriptions and the names
    // KeyName returns stay valid while the program runs.
    static const std::vector<LayoutDesc> all = BuildLayouts();
    return all;
}

const LayoutDesc& LayoutOf(detail::Layout l) { return Layouts()[static_cast<size_t>(l)]; }

// Every slot of a layout must fit the sets of slots that actions read.
static_assert(static_cast<size_t>(Key::Count) <= detail::SlotSet::kSlots);
static_assert(3 + 3 * kMaxTouches <= detail::SlotSet::kSlots);

int FindLayout(std::string_view name)
{
    std::string lower = Lower(name);
    const auto& all = Layouts();
    for (size_t i = 0; i < all.size(); ++i) {
        if (Lower(all[i].name) == lower) return static_cast<int>(i);
    }
    return -1;
}

// `slots` must be the state of a device with the layout `d` belongs to; the slot is not checked
// against its size. Cases that do not set `size` leave the value at its default.
ControlValue ReadDesc(const ControlDesc& d, const float* slots)
{
    ControlValue v;
    const float* s = slots + d.slot;
    switch (d.read) {
    case Read::One: v.v[0] = s[0]; break;
    case Read::Two: v.size = 2; v.v[0] = s[0]; v.v[1] = s[1]; break;
    case Read::Three: v.size = 3; std::copy(s, s + 3, v.v); break;
    case Read::Four: v.size = 4; std::copy(s, s + 4, v.v); break;
    case Read::Pos: v.v[0] = std::max(0.0f, s[0]); break;
    // Turns the negative half of an axis into a positive amount: -0.5 reads as 0.5, and 0.5 as 0.
    case Read::Neg: v.v[0] = std::max(0.0f, -s[0]); break;
    // The slots are up, down, left, right, so x is right minus left and y is up minus down.
    // Opposite directions held together cancel to 0.
    case Read::Dpad: v.size = 2; v.v[0] = s[3] - s[2]; v.v[1] = s[0] - s[1]; break;
    case Read::DpadX: v.v[0] = s[3] - s[2]; break;
    case Read::DpadY: v.v[0] = s[0] - s[1]; break;
    }
    return v;
}

/// '*' matches any run of characters within one part of the path.
bool GlobPart(std::string_view p, std::string_view t)
{
    // `star` remembers the last '*' and `mark` the text position up to which it has swallowed
    // characters. On a mismatch the star takes one more character and matching resumes behind it,
    // so no recursion is needed. Matching "*ab" with "aab" fails at the second a, moves the mark
    // to 1 and then succeeds.
    size_t pi = 0, ti = 0, star = std::string_view::npos, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ti;
        } else if (pi < p.size() && p[pi] == t[ti]) {
            ++pi;
            ++ti;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

bool Glob(std::string_view pattern, std::string_view text)
{
    while (true) {
        size_t ps = pattern.find('/'), ts = text.find('/');
        if ((ps == std::string_view::npos) != (ts == std::string_view::npos)) return false;
        if (!GlobPart(pattern.substr(0, ps), text.substr(0, ts))) return false;
        if (ps == std::string_view::npos) return true;
        pattern.remove_prefix(ps + 1);
        text.remove_prefix(ts + 1);
    }
}

// ---- Device state ----------------------------------------------------------------------------

enum class Source : uint8_t { Builtin, Injected, Sdl, Virtual };

// One connected device and its current state. Layout, source and id together identify it for
// events; at most one device has a given triple, because Plug ignores a second one.
struct Device {
    // Given out once and never reused, so a pad that was unplugged and plugged in again counts as
    // a new device in the readings.
    uint32_t uid = 0;
    detail::Layout layout = detail::Layout::Keyboard;
    Source source = Source::Builtin;
    int64_t id = 0;
    std::string name;
    // As many floats as the layout has slots, all 0 at first. Apply writes them and ReadDesc reads
    // them.
    std::vector<float> slots;
    std::array<float, 4> raw{};  // stick axes before the dead zone
    // With 0 and 1, the defaults, ApplyStick only limits the stick to length 1.
    float deadMin = 0;
    float deadMax = 1;
    std::shared_ptr<void> handle;
};

// A change waiting in the queue. Which fields count depends on `op`: Plug uses the name and
// handle, Touch uses `id` as the finger, and the rest find their device by layout, source and id.
struct DeviceEvent {
    // QueueRecorded accepts operations up to Unplug by number, so ResetDeltas has to stay behind
    // it and new recordable ones have to go before it.
    enum class Op : uint8_t { Set, Axis, MouseMove, Scroll, Touch, Plug, Unplug, ResetDeltas };
    double time = 0;
    Op op = Op::Set;
    detail::Layout layout = detail::Layout::Keyboard;
    Source source = Source::Builtin;
    int64_t id = 0;
    // For Set the first slot to write; for Axis the first axis number, which Apply turns into
    // slots.
    uint16_t slot = 0;
    // How many entries of `v` are used, at most 4.
    uint8_t count = 1;
    std::array<float, 4> v{};
    std::string name;
    std::shared_ptr<void> handle;
};

// The input state of one world. The Inject and Queue functions and WriteVirtual only add to
// `queue`; the devices change when ApplyNextEvent takes events off the front and hands them to
// Apply. Each frame BeginDeviceUpdate has to run before those events are applied, since it clears
// the pressed and released flags. Until its event has been applied, an injected change is not
// visible to IsKeyDown or Touches.
struct InputDevices {
    std::vector<Device> devices;
    std::deque<DeviceEvent> queue;
    uint32_t nextUid = 1;
    // Set by Apply and cleared by BeginDeviceUpdate. A key that goes down and up within one update
    // has both flags set although its slot ends at 0.
    std::vector<uint8_t> pressed = std::vector<uint8_t>(static_cast<size_t>(Key::Count));
    std::vector<uint8_t> released = std::vector<uint8_t>(static_cast<size_t>(Key::Count));
    // The finger id held by each touch slot, meaningful only while fingerDown is set for that
    // slot.
    std::array<int64_t, kMaxTouches> fingers{};
    std::array<bool, kMaxTouches> fingerDown{};
    int primary = -1;  // touch slot of the primary touch
    // True from the moment the plug event of the on-screen gamepad is queued, not from when it is
    // applied, so that several writes in one frame queue a single plug.
    bool virtualQueued = false;
    std::function<void(const RecordedEvent&)> recorder;

    // These four exist from the start, with uids 1 to 4 in this order. Gamepads, joysticks and the
    // other layouts arrive through Plug events.
    InputDevices()
    {
        for (auto l : {detail::Layout::Keyboard, detail::Layout::Mouse, detail::Layout::Touchscreen, detail::Layout::Pen})
            Plug(l, Source::Builtin, 0, LayoutOf(l).name, nullptr);
    }

    Device* Find(detail::Layout layout, Source source, int64_t id)
    {
        for (auto& d : devices) {
            if (d.layout == layout && d.source == source && d.id == id) return &d;
        }
        return nullptr;
    }
    // Only for the four layouts the constructor plugs; the result of Find is used without a check.
    Device& Builtin(detail::Layout layout) { return *Find(layout, Source::Builtin, 0); }

    void Plug(detail::Layout layout, Source source, int64_t id, std::string name, std::shared_ptr<void> handle)
    {
        // A repeated plug leaves the existing device as it is, with its uid and state, and drops
        // the new name and handle.
        if (Find(layout, source, id) != nullptr) return;
        Device d;
        d.uid = nextUid++;
        d.layout = layout;
        d.source = source;
        d.id = id;
        d.name = std::move(name);
        d.slots.assign(LayoutOf(layout).slots, 0.0f);
        // Physical and injected sticks share one dead zone, so injected input goes through the
        // same scaling. An injected stick at 0.1 therefore reads 0.
        if (source == Source::Injected || source == Source::Sdl) {
            d.deadMin = 0.125f;
            d.deadMax = 0.925f;
        }
        d.handle = std::move(handle);
        devices.push_back(std::move(d));
    }

    /// Sticks after the radial dead zone: below the inner radius 0, beyond the outer one full.
    static void ApplyStick(Device& d, int stick, uint16_t slot)
    {
        float x = d.raw[static_cast<size_t>(stick * 2)], y = d.raw[static_cast<size_t>(stick * 2 + 1)];
        float len = std::sqrt(x * x + y * y);
        float scaled = 0;
        if (len > d.deadMin && len > 0) {
            // Maps the length between the two radii onto 0 to 1, then divides by the length so
            // that multiplying x and y keeps the direction. A stick at (0.3, 0.4) has length 0.5:
            // (0.5 - 0.125) / 0.8 / 0.5 is about 0.94, which gives roughly (0.28, 0.375).
            scaled = (std::min(len, d.deadMax) - d.deadMin) / (d.deadMax - d.deadMin) / len;
        }
        // Rounding can push a full deflection slightly past 1, and the clamp takes that off.
        d.slots[slot] = std::clamp(x * scaled, -1.0f, 1.0f);
        d.slots[static_cast<uint16_t>(slot + 1)] = std::clamp(y * scaled, -1.0f, 1.0f);
    }

    /// Applies `e`; returns the slots it may have changed (every slot of the layout when devices
    /// come or go: the readings of its controls change then).
    detail::SlotRange Apply(DeviceEvent& e)
    {
        using Op = DeviceEvent::Op;
        const auto layout = static_cast<uint8_t>(e.layout);
        auto range = [layout](uint16_t first, uint16_t count) { return detail::SlotRange{layout, first, count}; };
        // Taken before anything moves or removes parts of the event or the devices, since both
        // early returns need it.
        const detail::SlotRange whole = range(0, LayoutOf(e.layout).slots);
        if (e.op == Op::Plug) {
            Plug(e.layout, e.source, e.id, std::move(e.name), std::move(e.handle));
            return whole;
        }
        if (e.op == Op::Unplug) {
            // Later devices move up in the vector, so a Device pointer from before this call must
            // not be used afterwards.
            std::erase_if(devices, [&](const Device& d) {
                return d.layout == e.layout && d.source == e.source && d.id == e.id;
            });
            // Lets the next on-screen write plug the virtual gamepad in again.
            if (e.source == Source::Virtual) virtualQueued = false;
            return whole;
        }
        if (e.op == Op::ResetDeltas) {
            Device& m = Builtin(detail::Layout::Mouse);
            // Delta and scroll sit next to each other in slots 2 to 5, so one run of four clears
            // both. Position and buttons stay.
            std::fill_n(m.slots.begin() + kMouseDelta, 4, 0.0f);
            return {static_cast<uint8_t>(detail::Layout::Mouse), kMouseDelta, 4};
        }
        if (e.op == Op::Touch) {
            ApplyTouch(e);
            return {static_cast<uint8_t>(detail::Layout::Touchscreen), 0, LayoutOf(detail::Layout::Touchscreen).slots};
        }
        // Looked up when the event is applied, not when it was queued, so a plug and the input
        // after it may wait in the same queue as long as the plug comes first.
        Device* d = Find(e.layout, e.source, e.id);
        if (d == nullptr) {
            // Other sources lose such an event without a message, for example a button that
            // arrives behind its pad's unplug.
            if (e.source == Source::Injected)
                log::Warn("input: gamepad " + std::to_string(e.id) + " is not plugged in; its input is dropped");
            return {};
        }
        switch (e.op) {
        case Op::Set:
            // Values that would land past the last slot are dropped; the earlier ones are still
            // written.
            for (uint8_t i = 0; i < e.count && e.slot + i < d->slots.size(); ++i) {
                auto slot = static_cast<size_t>(e.slot + i);
                if (d->layout == detail::Layout::Keyboard) {
                    // 0.5 is the same threshold IsKeyDown uses. Comparing with the old value means
                    // that a repeated down event does not count as a second press.
                    bool was = d->slots[slot] >= 0.5f, now = e.v[i] >= 0.5f;
                    if (!was && now) pressed[slot] = 1;
                    if (was && !now) released[slot] = 1;
                }
                d->slots[slot] = e.v[i];
            }
            return range(e.slot, e.count);
        case Op::Axis: {
            // The slots of every stick and trigger the axes reach.
            uint16_t lo = UINT16_MAX, hi = 0;
            // Keeps one range that spans everything touched, gaps included. Axes 3 and 4 in one
            // event reach slots 18 to 19 and slot 14, which gives 14 with a count of 6. Reporting
            // too many slots costs extra reads, but leaving one out would miss a change.
            auto reach = [&](uint16_t first, uint16_t count) {
                lo = std::min(lo, first);
                hi = std::max(hi, static_cast<uint16_t>(first + count));
            };
            for (uint8_t i = 0; i < e.count; ++i) {
                int axis = e.slot + i;
                if (axis < 4) {
                    // The raw axis is kept because the dead zone works on the length of both axes.
                    // An event with only x still needs the last y.
                    d->raw[static_cast<size_t>(axis)] = std::clamp(e.v[i], -1.0f, 1.0f);
                    if (d->layout == detail::Layout::Gamepad) {
                        // Axes 0 and 1 give slot 16, axes 2 and 3 give 18.
                        const auto slot = static_cast<uint16_t>(kPadSticks + (axis / 2) * 2);
                        ApplyStick(*d, axis / 2, slot);
                        reach(slot, 2);
                    } else if (axis < 2) {
                        ApplyStick(*d, 0, 0);
                        reach(0, 2);
                    }
                } else if (axis < 6 && d->layout == detail::Layout::Gamepad) {
                    const auto slot = static_cast<uint16_t>(kPadTriggers + axis - 4);
                    d->slots[slot] = std::clamp(e.v[i], 0.0f, 1.0f);
                    reach(slot, 1);
                }
            }
            // If no axis reached a slot, hi is still 0 and lo its maximum, so the result is an
            // empty range.
            return hi > lo ? range(lo, static_cast<uint16_t>(hi - lo)) : detail::SlotRange{};
        }
        case Op::MouseMove:
            // Adds up over all moves in an update. The delta has to be taken before the position
            // is overwritten below. Moves from 10 to 15 and then to 12 leave a delta of 5 - 3 = 2.
            d->slots[kMouseDelta] += e.v[0] - d->slots[kMousePosition];
            d->slots[kMouseDelta + 1] += e.v[1] - d->slots[kMousePosition + 1];
            d->slots[kMousePosition] = e.v[0];
            d->slots[kMousePosition + 1] = e.v[1];
            return range(kMousePosition, 4);
        case Op::Scroll:
            // Scroll steps also add up until ResetDeltas clears them.
            d->slots[kMouseScroll] += e.v[0];
            d->slots[kMouseScroll + 1] += e.v[1];
            return range(kMouseScroll, 2);
        default: return {};
        }
    }

    void ApplyTouch(const DeviceEvent& e)
    {
        Device& t = Builtin(detail::Layout::Touchscreen);
        int slot = -1;
        // A finger keeps its slot from its down event to its up event. Only slots still down are
        // compared, because `fingers` keeps old ids after a release.
        for (int i = 0; i < kMaxTouches; ++i) {
            if (fingerDown[static_cast<size_t>(i)] && fingers[static_cast<size_t>(i)] == e.id) slot = i;
        }
        bool down = e.v[0] > 0.5f;
        if (slot < 0) {
            // An up event for a finger that has no slot has nothing to end. This also covers the
            // release of a finger that found all ten slots taken.
            if (!down) return;
            for (int i = 0; i < kMaxTouches && slot < 0; ++i) {
                if (!fingerDown[static_cast<size_t>(i)]) slot = i;
            }
            if (slot < 0) return;  // more fingers than the screen tracks
            fingerDown[static_cast<size_t>(slot)] = true;
            fingers[static_cast<size_t>(slot)] = e.id;
            // The first finger down while there is no primary touch becomes it.
            if (primary < 0) primary = slot;
        }
        auto base = static_cast<size_t>(3 + 3 * slot);
        t.slots[base] = down ? 1.0f : 0.0f;
        // Also done on release, so the last position stays readable in the slots after the finger
        // is gone.
        t.slots[base + 1] = e.v[1];
        t.slots[base + 2] = e.v[2];
        // Mirrors the finger into slots 0 to 2, which primaryTouch, "press" and "position" read.
        // It has to run before the release below resets `primary`, or the mirrored press would
        // never go back to 0.
        if (primary == slot) {
            t.slots[0] = t.slots[base];
            t.slots[1] = e.v[1];
            t.slots[2] = e.v[2];
        }
        if (!down) {
            fingerDown[static_cast<size_t>(slot)] = false;
            // Fingers still down do not take over; the next new finger becomes the primary touch.
            if (primary == slot) primary = -1;
        }
    }
};

InputDevices& Devices(World& world) { return world.Service<InputDevices>(); }

// Copies the fields QueueRecorded needs to rebuild the event. The time and the device handle are
// left out: Push stamps a new time on replay, and a handle means nothing outside this run.
void Record(const std::function<void(const RecordedEvent&)>& recorder, const DeviceEvent& e)
{
    RecordedEvent r;
    r.op = static_cast<uint8_t>(e.op);
    r.layout = static_cast<uint8_t>(e.layout);
    r.source = static_cast<uint8_t>(e.source);
    r.count = e.count;
    r.slot = e.slot;
    r.id = e.id;
    std::copy(e.v.begin(), e.v.end(), r.v);
    r.name = e.name;
    recorder(r);
}

void Push(World& world, DeviceEvent e)
{
    // Stamps every event on its way in, so time set by a caller is overwritten.
    e.time = world.time().unscaledTime;
    InputDevices& devices = Devices(world);
    // The recorder runs at once, before the event is queued or applied. On-screen input is not
    // recorded, and QueueRecorded refuses its source as well.
    if (devices.recorder && e.source != Source::Virtual) Record(devices.recorder, e);
    devices.queue.push_back(std::move(e));
}

// `v` may hold at most 4 values, the size of the event's array. Callers that need Axis, MouseMove,
// Scroll or Touch change `op` afterwards and reuse the rest.
DeviceEvent SetEvent(detail::Layout layout, Source source, int64_t id, uint16_t slot, std::initializer_list<float> v)
{
    DeviceEvent e;
    e.op = DeviceEvent::Op::Set;
    e.layout = layout;
    e.source = source;
    e.id = id;
    e.slot = slot;
    e.count = static_cast<uint8_t>(v.size());
    std::copy(v.begin(), v.end(), e.v.begin());
    return e;
}

Source ToSource(detail::PadSource s) { return s == detail::PadSource::Sdl ? Source::Sdl : Source::Injected; }

/// The on-screen gamepad's control named by `path`, or none with the reason.
const ControlDesc* VirtualControl(std::string_view path, std::string& error)
{
    detail::ControlPattern pattern;
    if (!detail::ParseControlPath(path, pattern, error)) return nullptr;
    // A pattern like "<Gamepad>/button*" matches several controls, and a write needs exactly one
    // target.
    if (pattern.matches.size() != 1 || pattern.matches[0].layout != static_cast<uint8_t>(detail::Layout::Gamepad)) {
        error = "'" + std::string(path) + "' is not one control of the gamepad";
        return nullptr;
    }
    const ControlDesc& d = LayoutOf(detail::Layout::Gamepad).controls[pattern.matches[0].control];
    // Refuses derived controls such as leftStick/x, which have to be written through the whole
    // stick.
    if (!d.writable) {
        error = "'" + std::string(path) + "' cannot be written by an on-screen control";
        return nullptr;
    }
    return &d;
}

bool WriteVirtualControl(World& world, std::string_view path, Vec2 value, bool isVector)
{
    std::string error;
    const ControlDesc* d = VirtualControl(path, error);
    // Writable controls read One, Two or Dpad, and only One takes a number. The test is true when
    // kind and value disagree: a button given a vector, or a stick given a number.
    if (d != nullptr && (d->read == Read::One) == isVector) {
        error = "'" + std::string(path) + (isVector ? "' takes a number, not a 2D value" : "' takes a 2D value, not a number");
        d = nullptr;
    }
    if (d == nullptr) {
        log::Warn("input: on-screen control: " + error);
        return false;
    }
    InputDevices& devices = Devices(world);
    // The plug goes into the queue ahead of the first value, so the device exists by the time
    // Apply looks for it.
    if (!devices.virtualQueued) {
        DeviceEvent plug;
        plug.op = DeviceEvent::Op::Plug;
        plug.layout = detail::Layout::Gamepad;
        plug.source = Source::Virtual;
        plug.name = "OnScreenGamepad";
        Push(world, std::move(plug));
        devices.virtualQueued = true;
    }
    const auto pad = detail::Layout::Gamepad;
    // Splits the vector into the four slots in the order up, down, left, right. The value (-0.5,
    // 1) becomes 1, 0, 0.5, 0, and ReadDesc puts it together again. Sent as one event, so no
    // half-updated direction is ever read.
    if (d->read == Read::Dpad) {
        Push(world, SetEvent(pad, Source::Virtual, 0, d->slot,
                             {std::max(0.0f, value.y), std::max(0.0f, -value.y), std::max(0.0f, -value.x),
                              std::max(0.0f, value.x)}));
    } else if (d->read == Read::Two) {
        // A Set event writes the slots directly, so on-screen sticks pass neither the dead zone
        // nor the clamp of ApplyStick.
        Push(world, SetEvent(pad, Source::Virtual, 0, d->slot, {value.x, value.y}));
    } else {
        Push(world, SetEvent(pad, Source::Virtual, 0, d->slot, {value.x}));
    }
    return true;
}

}  // namespace

// ---- Public device API -----------------------------------------------------------------------

const char* KeyName(Key key)
{
    const auto& kb = LayoutOf(detail::Layout::Keyboard);
    auto k = static_cast<size_t>(key);
    // Works because BuildLayouts adds the keys in the order of Key. Numbers outside the keyboard
    // give "".
    return k < kb.controls.size() ? kb.controls[k].path.c_str() : "";
}

void SetRecorder(World& world, std::function<void(const RecordedEvent&)> recorder)
{
    // An empty function ends the recording, since Push tests it before each call.
    Devices(world).recorder = std::move(recorder);
}

bool QueueRecorded(World& world, const RecordedEvent& r)
{
    using Op = DeviceEvent::Op;
    // The casts below would turn any number into an enum value, so the ranges are checked first.
    // Source may go up to Sdl, which leaves out Virtual, and `count` is limited to the four values
    // an event holds.
    if (r.op > static_cast<uint8_t>(Op::Unplug) || r.layout >= static_cast<uint8_t>(detail::Layout::Count) ||
        r.source > static_cast<uint8_t>(Source::Sdl) || r.count > 4 || r.name.size() > 256)
        return false;
    for (float f : r.v) {
        // One infinite or NaN value would stick in the added-up mouse delta, so the event is
        // refused as a whole.
        if (!std::isfinite(f)) return false;
    }
    DeviceEvent e;
    e.op = static_cast<Op>(r.op);
    e.layout = static_cast<detail::Layout>(r.layout);
    e.source = static_cast<Source>(r.source);
    e.count = r.count;
    e.slot = r.slot;
    e.id = r.id;
    std::copy(r.v, r.v + 4, e.v.begin());
    e.name = r.name;
    // Takes the normal way in, so a replayed event gets the current time and is passed to the
    // recorder if one is set.
    Push(world, std::move(e));
    return true;
}

void InjectKey(World& world, Key key, bool down)
{
    if (key >= Key::Count) return;
    Push(world, SetEvent(detail::Layout::Keyboard, Source::Builtin, 0, static_cast<uint16_t>(key), {down ? 1.0f : 0.0f}));
}

void InjectMouseMove(World& world, Vec2 position)
{
    // The position is absolute; Apply works out the delta from the position before.
    DeviceEvent e = SetEvent(detail::Layout::Mouse, Source::Builtin, 0, 0, {position.x, position.y});
    e.op = DeviceEvent::Op::MouseMove;
    Push(world, std::move(e));
}

void InjectMouseButton(World& world, MouseButton button, bool down)
{
    Push(world, SetEvent(detail::Layout::Mouse, Source::Builtin, 0,
                         static_cast<uint16_t>(kMouseButtons + static_cast<uint16_t>(button)), {down ? 1.0f : 0.0f}));
}

void InjectScroll(World& world, Vec2 delta)
{
    DeviceEvent e = SetEvent(detail::Layout::Mouse, Source::Builtin, 0, 0, {delta.x, delta.y});
    e.op = DeviceEvent::Op::Scroll;
    Push(world, std::move(e));
}

// Only queues the plug, so IsGamepadConnected stays false until the event has been applied. Input
// for the pad may be injected right after this call.
void InjectGamepadAdded(World& world, int pad)
{
    detail::QueuePadPlug(world, detail::Layout::Gamepad, detail::PadSource::Injected, pad,
                         "Gamepad " + std::to_string(pad), nullptr);
}

void InjectGamepadRemoved(World& world, int pad)
{
    detail::QueuePadUnplug(world, detail::Layout::Gamepad, detail::PadSource::Injected, pad);
}

void InjectGamepadButton(World& world, GamepadButton button, bool down, int pad)
{
    detail::QueuePadButton(world, detail::Layout::Gamepad, detail::PadSource::Injected, pad, static_cast<int>(button), down);
}

void InjectStick(World& world, GamepadStick stick, Vec2 value, int pad)
{
    // 0 or 2 is the number of the stick's first axis here, not a slot. Both axes travel in one
    // event, so the dead zone sees the new position as a whole and never one new axis paired with
    // an old one.
    DeviceEvent e = SetEvent(detail::Layout::Gamepad, Source::Injected, pad,
                             static_cast<uint16_t>(stick == GamepadStick::Left ? 0 : 2), {value.x, value.y});
    e.op = DeviceEvent::Op::Axis;
    Push(world, std::move(e));
}

void InjectTrigger(World& world, GamepadTrigger trigger, float value, int pad)
{
    detail::QueuePadAxis(world, detail::Layout::Gamepad, detail::PadSource::Injected, pad,
                         trigger == GamepadTrigger::Left ? 4 : 5, value);
}

void InjectTouch(World& world, int64_t finger, bool down, Vec2 position)
{
    // `id` carries the finger here instead of a device id, because Apply sends touches straight to
    // the built-in touchscreen.
    DeviceEvent e = SetEvent(detail::Layout::Touchscreen, Source::Builtin, finger, 0,
                             {down ? 1.0f : 0.0f, position.x, position.y});
    e.op = DeviceEvent::Op::Touch;
    Push(world, std::move(e));
}

void InjectPen(World& world, bool tip, Vec2 position, float pressure)
{
    // The four values fill slots 0 to 3 in one go: tip, x, y, pressure. Their order must follow
    // the Pen layout.
    Push(world, SetEvent(detail::Layout::Pen, Source::Builtin, 0, kPenTip,
                         {tip ? 1.0f : 0.0f, position.x, position.y, std::clamp(pressure, 0.0f, 1.0f)}));
}

bool WriteVirtual(World& world, std::string_view controlPath, Vec2 value)
{
    return WriteVirtualControl(world, controlPath, value, true);
}

bool WriteVirtual(World& world, std::string_view controlPath, float value)
{
    return WriteVirtualControl(world, controlPath, Vec2{value, 0}, false);
}

// Applies the same test of the path as WriteVirtual, so a wrong path in a content file can be
// reported with its place at load time instead of as a warning at each write.
void CheckVirtualControlPath(std::string_view controlPath, const std::string& file, const std::string& where)
{
    std::string error;
    if (VirtualControl(controlPath, error) == nullptr)
        throw ContentError(file, where, "a control of the on-screen gamepad such as '<Gamepad>/leftStick': " + error);
}

bool IsKeyDown(World& world, Key key)
{
    if (key >= Key::Count) return false;
    // Reads the state as of the last applied event; events still in the queue do not count.
    return Devices(world).Builtin(detail::Layout::Keyboard).slots[static_cast<size_t>(key)] >= 0.5f;
}

bool WasKeyPressedThisFrame(World& world, Key key)
{
    // The key is tested first, so Key::Count and above give false without indexing the flags.
    return key < Key::Count && Devices(world).pressed[static_cast<size_t>(key)] != 0;
}

bool WasKeyReleasedThisFrame(World& world, Key key)
{
    return key < Key::Count && Devices(world).released[static_cast<size_t>(key)] != 0;
}

Vec2 MousePosition(World& world)
{
    const Device& m = Devices(world).Builtin(detail::Layout::Mouse);
    return {m.slots[kMousePosition], m.slots[kMousePosition + 1]};
}

bool IsMouseButtonDown(World& world, MouseButton button)
{
    const Device& m = Devices(world).Builtin(detail::Layout::Mouse);
    return m.slots[static_cast<size_t>(kMouseButtons + static_cast<int>(button))] >= 0.5f;
}

int GamepadCount(World& world)
{
    int n = 0;
    for (const auto& d : Devices(world).devices) {
        // Counts injected and Sdl pads and leaves out the on-screen one.
        if (d.layout == detail::Layout::Gamepad && d.source != Source::Virtual) ++n;
    }
    return n;
}

bool IsGamepadConnected(World& world, int pad)
{
    // `pad` is the number given to InjectGamepadAdded; pads from Sdl are not looked at.
    return Devices(world).Find(detail::Layout::Gamepad, Source::Injected, pad) != nullptr;
}

std::vector<Touch> Touches(World& world)
{
    InputDevices& devices = Devices(world);
    const Device& t = devices.Builtin(detail::Layout::Touchscreen);
    std::vector<Touch> out;
    for (int i = 0; i < kMaxTouches; ++i) {
        // Goes by fingerDown and not by the slots, which keep the position of lifted fingers.
        if (!devices.fingerDown[static_cast<size_t>(i)]) continue;
        auto base = static_cast<size_t>(3 + 3 * i);
        out.push_back({devices.fingers[static_cast<size_t>(i)], {t.slots[base + 1], t.slots[base + 2]}, devices.primary == i});
    }
    return out;
}

// ---- Shared with the rest of the backend -----------------------------------------------------

namespace detail {

void QueuePadPlug(World& world, Layout layout, PadSource source, int64_t id, std::string name,
                  std::shared_ptr<void> sdlHandle)
{
    DeviceEvent e;
    e.op = DeviceEvent::Op::Plug;
    e.layout = layout;
    e.source = ToSource(source);
    e.id = id;
    e.name = std::move(name);
    // The device takes the handle over when the plug is applied, and the shared reference is
    // released when the device is removed.
    e.handle = std::move(sdlHandle);
    Push(world, std::move(e));
}

void QueuePadUnplug(World& world, Layout layout, PadSource source, int64_t id)
{
    DeviceEvent e;
    e.op = DeviceEvent::Op::Unplug;
    e.layout = layout;
    e.source = ToSource(source);
    e.id = id;
    Push(world, std::move(e));
}

void QueuePadButton(World& world, Layout layout, PadSource source, int64_t id, int button, bool down)
{
    uint16_t slot = 0;
    if (layout == Layout::Gamepad && button >= 0 && button <= static_cast<int>(GamepadButton::DpadRight)) {
        // The button number is used as the slot unchanged, so GamepadButton must keep the order of
        // the pad's slots: the ten buttons, then the d-pad directions.
        slot = static_cast<uint16_t>(button);
    } else if (layout == Layout::Joystick && button == 0) {
        slot = kJoystickTrigger;
    } else {
        // Buttons the layout has no slot for are dropped without a message.
        return;
    }
    Push(world, SetEvent(layout, ToSource(source), id, slot, {down ? 1.0f : 0.0f}));
}

void QueuePadAxis(World& world, Layout layout, PadSource source, int64_t id, int axis, float value)
{
    // Four stick axes and two triggers. A negative number would also wrap round in the cast to
    // uint16_t below.
    if (axis < 0 || axis > 5) return;
    DeviceEvent e = SetEvent(layout, ToSource(source), id, static_cast<uint16_t>(axis), {value});
    e.op = DeviceEvent::Op::Axis;
    Push(world, std::move(e));
}

// Starts an update and must run before its events are applied, otherwise the flags those events
// set would be lost again.
void BeginDeviceUpdate(World& world)
{
    InputDevices& devices = Devices(world);
    std::fill(devices.pressed.begin(), devices.pressed.end(), 0);
    std::fill(devices.released.begin(), devices.released.end(), 0);
    const Device& m = devices.Builtin(Layout::Mouse);
    // Queues the reset only if there is something to clear, so an idle mouse causes no event.
    if (std::any_of(m.slots.begin() + kMouseDelta, m.slots.begin() + kMouseDelta + 4, [](float f) { return f != 0; })) {
        DeviceEvent e;
        e.op = DeviceEvent::Op::ResetDeltas;
        // Put at the front so that the old deltas go before new moves add to them, and given the
        // time of the event behind it so that times in the queue do not run backwards. It skips
        // Push, so the recorder never sees it.
        e.time = devices.queue.empty() ? world.time().unscaledTime : devices.queue.front().time;
        devices.queue.push_front(std::move(e));
    }
}

size_t QueuedEvents(World& world) { return Devices(world).queue.size(); }

// With an empty queue this is the current time.
double NextEventTime(World& world)
{
    InputDevices& devices = Devices(world);
    return devices.queue.empty() ? world.time().unscaledTime : devices.queue.front().time;
}

SlotRange ApplyNextEvent(World& world)
{
    InputDevices& devices = Devices(world);
    if (devices.queue.empty()) return {};
    // Taken off the queue before it is applied, so Apply can move the name and handle out of it.
    DeviceEvent e = std::move(devices.queue.front());
    devices.queue.pop_front();
    return devices.Apply(e);
}

// Adds every slot that a matched control is computed from, so that Touches can tell whether an
// event may have changed its value.
void SlotSet::Add(const ControlPattern& pattern)
{
    static_assert(kLayouts == static_cast<size_t>(Layout::Count));
    const auto& all = Layouts();
    for (const auto& m : pattern.matches) {
        const ControlDesc& d = all[m.layout].controls[m.control];
        size_t count = 1;
        switch (d.read) {
        case Read::Two: count = 2; break;
        case Read::Three: count = 3; break;
        case Read::Four:
        case Read::Dpad:
        case Read::DpadX:
        // All d-pad readings count all four slots, although x and y use two each. That can cause a
        // needless read but no missed change.
        case Read::DpadY: count = 4; break;
        default: break;
        }
        for (size_t i = d.slot; i < d.slot + count && i < kSlots; ++i) layouts[m.layout].set(i);
    }
}

bool SlotSet::Touches(const SlotRange& range) const
{
    if (range.layout >= kLayouts) return false;
    const auto& bits = layouts[range.layout];
    // Stops at kSlots because a range can reach past the slots a set can hold, and `test` throws
    // beyond its size.
    for (size_t i = range.first; i < static_cast<size_t>(range.first) + range.count && i < kSlots; ++i) {
        if (bits.test(i)) return true;
    }
    return false;
}

void ReadControls(World& world, const ControlPattern& pattern, std::vector<ControlReading>& out)
{
    // Looks the devices up on each call; a ControlReader does that once and can then read many
    // patterns.
    ControlReader(world).Read(pattern, out);
}

ControlReader::ControlReader(World& world) : devices_(&Devices(world)) {}

void ControlReader::Read(const ControlPattern& pattern, std::vector<ControlReading>& out) const
{
    if (!pattern.deviceUsage.empty()) return;  // no device here carries a usage
    const InputDevices& devices = *static_cast<const InputDevices*>(devices_);
    const auto& layouts = Layouts();
    for (const auto& m : pattern.matches) {
        const ControlDesc& desc = layouts[m.layout].controls[m.control];
        // A pattern names controls of layouts, not of devices, so each connected device of the
        // layout adds a reading. Two gamepads give two for "<Gamepad>/buttonSouth", and a layout
        // without a device gives none. Readings are added to `out`, which is not cleared.
        for (const Device& d : devices.devices) {
            if (static_cast<uint8_t>(d.layout) != m.layout) continue;
            // Device and control in one number: uid 5 and control 3 give 5 * 65536 + 3 = 327683.
            // The control index has to fit in 16 bits.
            out.push_back({(static_cast<uint64_t>(d.uid) << 16) | m.control, ReadDesc(desc, d.slots.data()), m.layout,
                           m.control});
        }
    }
}

std::string ControlName(uint8_t layout, uint16_t control)
{
    const auto& l = Layouts()[layout];
    return "<" + std::string(l.name) + ">/" + l.controls[control].path;
}

bool ParseControlPath(std::string_view path, ControlPattern& out, std::string& error)
{
    out = ControlPattern{};
    const auto& all = Layouts();
    const std::string quoted = "binding path '" + std::string(path) + "'";
    int layout = -1;  // any device
    std::string_view rest;
    if (!path.empty() && path[0] == '<') {
        size_t close = path.find('>');
        if (close == std::string_view::npos) {
            error = quoted + " has no '>' after the device name";
            return false;
        }
        std::string_view device = path.substr(1, close - 1);
        layout = FindLayout(device);
        if (layout < 0) {
            std::string known;
            for (const auto& l : all) known += (known.empty() ? "" : ", ") + std::string(l.name);
            error = quoted + " names an unknown device '<" + std::string(device) + ">' (known: " + known + ")";
            return false;
        }
        rest = path.substr(close + 1);
        if (!rest.empty() && rest[0] == '{') {
            size_t end = rest.find('}');
            if (end == std::string_view::npos || end == 1) {
                error = quoted + " has an unclosed or empty device usage";
                return false;
            }
            // Kept in the pattern without a check of its name. A pattern with a device usage
            // parses, but ControlReader::Read returns nothing for it.
            out.deviceUsage = std::string(rest.substr(1, end - 1));
            rest = rest.substr(end + 1);
        }
    } else if (path.size() >= 2 && path[0] == '*' && path[1] == '/') {
        // Keeps the '/' so that the check below holds for both forms.
        rest = path.substr(1);
    } else {
        error = quoted + " is not of the form '<Device>/control' or '*/{Usage}'";
        return false;
    }
    // Two characters at least means `control` is not empty, which front() and back() below rely
    // on.
    if (rest.size() < 2 || rest[0] != '/') {
        error = quoted + " names no control after the device";
        return false;
    }
    std::string control = Lower(rest.substr(1));
    auto each = [&](auto&& fn) {
        for (size_t l = 0; l < all.size(); ++l) {
            // With `layout` at -1 no layout is skipped.
            if (layout >= 0 && static_cast<size_t>(layout) != l) continue;
            for (size_t c = 0; c < all[l].controls.size(); ++c) {
                if (fn(all[l].controls[c])) out.matches.push_back({static_cast<uint8_t>(l), static_cast<uint16_t>(c)});
            }
        }
    };
    if (control.front() == '{') {
        uint8_t usage = control == "{submit}" ? kSubmit : control == "{cancel}" ? kCancel : 0;
        if (usage == 0) {
            error = quoted + " names an unknown usage (known: {Submit}, {Cancel})";
            return false;
        }
        each([&](const ControlDesc& d) { return (d.usages & usage) != 0; });
    } else {
        for (char ch : control) {
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '*' && ch != '/') {
                error = quoted + " has a character '" + std::string(1, ch) + "' that no control name has";
                return false;
            }
        }
        // An empty part could match no control. Reporting it here gives a clearer message than the
        // one for no matches.
        if (control.find("//") != std::string::npos || control.back() == '/') {
            error = quoted + " has an empty part";
            return false;
        }
        each([&](const ControlDesc& d) { return Glob(control, d.lower); });
    }
    if (out.matches.empty()) {
        error = quoted + " names no control of " +
                (layout >= 0 ? std::string(all[static_cast<size_t>(layout)].name) : std::string("any device"));
        return false;
    }
    return true;
}

}  // namespace detail

// ---- Values ----------------------------------------------------------------------------------

float ControlValue::Magnitude() const
{
    switch (size) {
    case 1: return std::fabs(v[0]);
    case 2: return std::sqrt(v[0] * v[0] + v[1] * v[1]);
    // Sizes 3 and 4 both end here and the fourth component is left out, so a rotation of (0, 0, 0,
    // 1) has magnitude 0.
    default: return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
}

bool ControlValue::operator==(const ControlValue& o) const
{
    if (size != o.size) return false;
    for (int i = 0; i < size; ++i) {
        // Compared exactly, without a tolerance, so the smallest change makes two values differ.
        if (v[i] != o.v[i]) return false;
    }
    return true;
}

}  // namespace uv::input
