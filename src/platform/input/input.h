#pragma once
// Input: the devices (keyboard, mouse, gamepads, touchscreen, pen, joysticks and the on-screen
// gamepad) and the action assets that turn their controls into the game's actions.
//
// Devices are a per-world service. SDL events (`FeedSdlEvent`), injected input (`Inject*`, used by
// tests and the autoplay bot) and on-screen controls (`WriteVirtual`) all go into one queue; the
// input system drains it at `Phase::Input` of the next frame, one event at a time, and after each
// event updates every enabled action. Times are unscaled seconds, so holds work while paused.
//
// Screen positions are window points with the origin at the bottom-left corner and y up.
//
// Action asset file (JSON):
//   {"name": "InputMapping",
//    "maps": [{"name": "Player", "id": "<guid>",
//              "actions": [{"name": "Attack", "type": "Button", "id": "<guid>",
//                           "expectedControlType": "Button", "processors": "",
//                           "interactions": "Hold(duration=0.05,pressPoint=0.01)",
//                           "initialStateCheck": true}, ...],
//              "bindings": [{"name": "", "id": "<guid>", "path": "<Keyboard>/k", "interactions": "",
//                            "processors": "", "groups": "Keyboard", "action": "Attack",
//                            "isComposite": false, "isPartOfComposite": false},
//                           {"name": "WASDInput", "path": "2DVector", "action": "Movement",
//                            "isComposite": true, ...},
//                           {"name": "up", "path": "<Keyboard>/w", "groups": "Keyboard",
//                            "action": "Movement", "isPartOfComposite": true, ...}, ...]}],
//    "controlSchemes": [{"name": "Keyboard", "bindingGroup": "Keyboard",
//                        "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]}]}
//   Only "name" is required of maps, actions and schemes; "path" and "action" of bindings.
//   Action types: "Value", "Button", "PassThrough". Interactions: "Hold(duration=s,pressPoint=p)".
//   Binding paths: "<Device>/control[/part]" with '*' matching within one part ("touch*/press"),
//   "<Device>/{Usage}" or "*/{Usage}" (usages Submit and Cancel). Devices: Keyboard, Mouse, Gamepad,
//   Touchscreen, Pen, Joystick, XRController. Composites: "2DVector" (also "Dpad") with the parts
//   up, down, left, right and an optional "(mode=0|1|2)": 0 digital normalised (the default),
//   1 digital, 2 analog. Groups are ';'-separated; processors are not supported.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"

union SDL_Event;

namespace uv {

class World;

namespace input {

// ---- Devices ---------------------------------------------------------------------------------

// Keyboard keys: enum name, control name in binding paths, SDL scancode suffix.
#define UV_INPUT_KEYS(UV_KEY)                                                                                \
    UV_KEY(A, "a", A) UV_KEY(B, "b", B) UV_KEY(C, "c", C) UV_KEY(D, "d", D) UV_KEY(E, "e", E)                \
    UV_KEY(F, "f", F) UV_KEY(G, "g", G) UV_KEY(H, "h", H) UV_KEY(I, "i", I) UV_KEY(J, "j", J)                \
    UV_KEY(K, "k", K) UV_KEY(L, "l", L) UV_KEY(M, "m", M) UV_KEY(N, "n", N) UV_KEY(O, "o", O)                \
    UV_KEY(P, "p", P) UV_KEY(Q, "q", Q) UV_KEY(R, "r", R) UV_KEY(S, "s", S) UV_KEY(T, "t", T)                \
    UV_KEY(U, "u", U) UV_KEY(V, "v", V) UV_KEY(W, "w", W) UV_KEY(X, "x", X) UV_KEY(Y, "y", Y)                \
    UV_KEY(Z, "z", Z) UV_KEY(Digit1, "digit1", 1) UV_KEY(Digit2, "digit2", 2)                                \
    UV_KEY(Digit3, "digit3", 3) UV_KEY(Digit4, "digit4", 4) UV_KEY(Digit5, "digit5", 5)                      \
    UV_KEY(Digit6, "digit6", 6) UV_KEY(Digit7, "digit7", 7) UV_KEY(Digit8, "digit8", 8)                      \
    UV_KEY(Digit9, "digit9", 9) UV_KEY(Digit0, "digit0", 0) UV_KEY(Enter, "enter", RETURN)                   \
    UV_KEY(Escape, "escape", ESCAPE) UV_KEY(Backspace, "backspace", BACKSPACE) UV_KEY(Tab, "tab", TAB)       \
    UV_KEY(Space, "space", SPACE) UV_KEY(Minus, "minus", MINUS) UV_KEY(Equals, "equals", EQUALS)             \
    UV_KEY(LeftBracket, "leftBracket", LEFTBRACKET) UV_KEY(RightBracket, "rightBracket", RIGHTBRACKET)       \
    UV_KEY(Backslash, "backslash", BACKSLASH) UV_KEY(Semicolon, "semicolon", SEMICOLON)                      \
    UV_KEY(Quote, "quote", APOSTROPHE) UV_KEY(Backquote, "backquote", GRAVE)                                 \
    UV_KEY(Comma, "comma", COMMA) UV_KEY(Period, "period", PERIOD) UV_KEY(Slash, "slash", SLASH)             \
    UV_KEY(CapsLock, "capsLock", CAPSLOCK) UV_KEY(F1, "f1", F1) UV_KEY(F2, "f2", F2)                         \
    UV_KEY(F3, "f3", F3) UV_KEY(F4, "f4", F4) UV_KEY(F5, "f5", F5) UV_KEY(F6, "f6", F6)                      \
    UV_KEY(F7, "f7", F7) UV_KEY(F8, "f8", F8) UV_KEY(F9, "f9", F9) UV_KEY(F10, "f10", F10)                   \
    UV_KEY(F11, "f11", F11) UV_KEY(F12, "f12", F12) UV_KEY(PrintScreen, "printScreen", PRINTSCREEN)          \
    UV_KEY(ScrollLock, "scrollLock", SCROLLLOCK) UV_KEY(Pause, "pause", PAUSE)                               \
    UV_KEY(Insert, "insert", INSERT) UV_KEY(Home, "home", HOME) UV_KEY(PageUp, "pageUp", PAGEUP)             \
    UV_KEY(Delete, "delete", DELETE) UV_KEY(End, "end", END) UV_KEY(PageDown, "pageDown", PAGEDOWN)          \
    UV_KEY(RightArrow, "rightArrow", RIGHT) UV_KEY(LeftArrow, "leftArrow", LEFT)                             \
    UV_KEY(DownArrow, "downArrow", DOWN) UV_KEY(UpArrow, "upArrow", UP)                                      \
    UV_KEY(NumLock, "numLock", NUMLOCKCLEAR) UV_KEY(NumpadDivide, "numpadDivide", KP_DIVIDE)                 \
    UV_KEY(NumpadMultiply, "numpadMultiply", KP_MULTIPLY) UV_KEY(NumpadMinus, "numpadMinus", KP_MINUS)       \
    UV_KEY(NumpadPlus, "numpadPlus", KP_PLUS) UV_KEY(NumpadEnter, "numpadEnter", KP_ENTER)                   \
    UV_KEY(Numpad1, "numpad1", KP_1) UV_KEY(Numpad2, "numpad2", KP_2) UV_KEY(Numpad3, "numpad3", KP_3)       \
    UV_KEY(Numpad4, "numpad4", KP_4) UV_KEY(Numpad5, "numpad5", KP_5) UV_KEY(Numpad6, "numpad6", KP_6)       \
    UV_KEY(Numpad7, "numpad7", KP_7) UV_KEY(Numpad8, "numpad8", KP_8) UV_KEY(Numpad9, "numpad9", KP_9)       \
    UV_KEY(Numpad0, "numpad0", KP_0) UV_KEY(NumpadPeriod, "numpadPeriod", KP_PERIOD)                         \
    UV_KEY(NumpadEquals, "numpadEquals", KP_EQUALS) UV_KEY(ContextMenu, "contextMenu", APPLICATION)          \
    UV_KEY(LeftCtrl, "leftCtrl", LCTRL) UV_KEY(LeftShift, "leftShift", LSHIFT)                               \
    UV_KEY(LeftAlt, "leftAlt", LALT) UV_KEY(LeftMeta, "leftMeta", LGUI)                                      \
    UV_KEY(RightCtrl, "rightCtrl", RCTRL) UV_KEY(RightShift, "rightShift", RSHIFT)                           \
    UV_KEY(RightAlt, "rightAlt", RALT) UV_KEY(RightMeta, "rightMeta", RGUI)

enum class Key : uint16_t {
#define UV_INPUT_KEY_ENUM(e, name, sdl) e,
    UV_INPUT_KEYS(UV_INPUT_KEY_ENUM)
#undef UV_INPUT_KEY_ENUM
    Count
};

enum class MouseButton : uint8_t { Left, Right, Middle, Back, Forward };

/// Gamepad buttons by position (South is A on an Xbox pad, cross on a PlayStation pad).
enum class GamepadButton : uint8_t {
    South, East, West, North, LeftShoulder, RightShoulder, Start, Select,
    LeftStickPress, RightStickPress, DpadUp, DpadDown, DpadLeft, DpadRight
};
enum class GamepadStick : uint8_t { Left, Right };
enum class GamepadTrigger : uint8_t { Left, Right };

/// The control name of a key in binding paths ("upArrow").
const char* KeyName(Key key);

// Injection: queued like SDL events and applied at the next input update. Gamepad ids are the
// caller's own (they never collide with SDL's pads).
void InjectKey(World& world, Key key, bool down);
/// Moves the mouse to a screen position (points, origin bottom-left).
void InjectMouseMove(World& world, Vec2 position);
void InjectMouseButton(World& world, MouseButton button, bool down);
/// Adds a wheel movement (notches; y > 0 away from the player) to this frame's scroll.
void InjectScroll(World& world, Vec2 delta);
/// Plugs in a gamepad with this id; plugging an id twice does nothing.
void InjectGamepadAdded(World& world, int pad = 0);
/// Unplugs it: its controls stop acting (actions driven by it are canceled).
void InjectGamepadRemoved(World& world, int pad = 0);
/// Input for a pad that is not plugged in is dropped with a warning.
void InjectGamepadButton(World& world, GamepadButton button, bool down, int pad = 0);
/// Sets a stick (each axis -1..1, y up). Pads apply a radial dead zone of 0.125..0.925 to sticks.
void InjectStick(World& world, GamepadStick stick, Vec2 value, int pad = 0);
/// Sets a trigger (0..1).
void InjectTrigger(World& world, GamepadTrigger trigger, float value, int pad = 0);
/// A finger touches (or moves, if already down) at a screen position, or lifts (`down` false).
/// Up to 10 fingers at once; the first finger down while none is becomes the primary touch.
void InjectTouch(World& world, int64_t finger, bool down, Vec2 position);
/// The pen's tip state, position and pressure (0..1).
void InjectPen(World& world, bool tip, Vec2 position, float pressure = 1);

// Recording: every device event as it enters the queue, in a form that can be stored and queued
// again later (recorded runs). The on-screen gamepad's events are left out: the interface makes
// them again from the pointer input it is given.
struct RecordedEvent {
    uint8_t op = 0;      // set, axis, mouse move, scroll, touch, plug, unplug
    uint8_t layout = 0;  // keyboard, mouse, gamepad, touchscreen, pen, joystick
    uint8_t source = 0;  // built in, injected, SDL
    uint8_t count = 0;   // values used in v
    uint16_t slot = 0;
    int64_t id = 0;
    float v[4] = {0, 0, 0, 0};
    std::string name;  // a plugged device's name
};
/// Calls `recorder` with every device event queued in `world` from now on; an empty function stops.
void SetRecorder(World& world, std::function<void(const RecordedEvent&)> recorder);
/// Queues a recorded event as it was queued when recorded. False (nothing queued) when it does not
/// describe an event this backend makes: a stored file may be damaged.
bool QueueRecorded(World& world, const RecordedEvent& event);

/// On-screen controls: writes a value into a control of the on-screen gamepad (made on first
/// write), e.g. WriteVirtual(world, "<Gamepad>/leftStick", {0, 0.6f}). Vec2 fits the sticks and the
/// d-pad, float the buttons and triggers. False (with a warning) when the path names no such
/// control; check content settings with CheckVirtualControlPath when they are read.
bool WriteVirtual(World& world, std::string_view controlPath, Vec2 value);
bool WriteVirtual(World& world, std::string_view controlPath, float value);
/// Throws ContentError naming `file` and `where` unless `controlPath` is a writable control of
/// the on-screen gamepad.
void CheckVirtualControlPath(std::string_view controlPath, const std::string& file, const std::string& where);

/// For the app after SDL_Init: starts SDL's game-controller support and adds the mappings of
/// content/input/gamecontrollerdb.txt (when present) to SDL's own. Safe to call more than once.
void InitSdlGamepads();
/// For the app's event loop: every SDL event goes here (others than input are ignored).
void FeedSdlEvent(World& world, const SDL_Event& event);

// State as of the last input update.
/// The keyboard keys and gamepad buttons (triggers included) actuated now, as binding paths
/// ("<Keyboard>/space", "<Gamepad>/buttonSouth"): what a rebinding screen waits for.
std::vector<std::string> ActuatedButtons(World& world);
bool IsKeyDown(World& world, Key key);
/// True during the frame whose input update saw the key go down (debug keys).
bool WasKeyPressedThisFrame(World& world, Key key);
bool WasKeyReleasedThisFrame(World& world, Key key);
Vec2 MousePosition(World& world);
bool IsMouseButtonDown(World& world, MouseButton button);
/// Gamepads plugged in, the on-screen gamepad not counted.
int GamepadCount(World& world);
bool IsGamepadConnected(World& world, int pad = 0);

struct Touch {
    int64_t finger = 0;
    Vec2 position;
    bool primary = false;
};
/// The fingers that are down, in order of their touch slot.
std::vector<Touch> Touches(World& world);

// ---- Actions ---------------------------------------------------------------------------------

enum class ActionType : uint8_t { Value, Button, PassThrough };
/// Canceled is only seen by handlers: afterwards the action waits again.
enum class ActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

/// The value of a control or action: 1 float (buttons, axes), 2 (sticks, positions),
/// 3 (tracked positions) or 4 (rotations x, y, z, w).
struct ControlValue {
    float v[4] = {0, 0, 0, 0};
    uint8_t size = 1;

    /// How far the control is actuated: |v| for 1 to 3 floats, the rotation's vector part for 4.
    float Magnitude() const;
    bool operator==(const ControlValue& o) const;
};

class Action;
class ActionMap;
class ActionAsset;

/// What a handler of an action's phase receives.
struct CallbackContext {
    Action* action = nullptr;
    ActionPhase phase = ActionPhase::Waiting;
    /// The control that caused this, e.g. "<Keyboard>/w"; empty when none (an action disabled).
    std::string control;
    /// Unscaled seconds of the input that caused this.
    double time = 0;
    /// Unscaled seconds when the current interaction started (the press of a hold).
    double startTime = 0;
    /// The action's value; zero when canceled.
    ControlValue value;

    /// The value as float (a vector gives its length), Vec2 (a float gives (v, 0)), Vec3 or bool
    /// (actuated past the default press point 0.5).
    template <class T>
    T ReadValue() const;
    bool ReadValueAsButton() const;
    /// Seconds from the start of the interaction to this callback.
    double Duration() const { return time - startTime; }
};

template <> float CallbackContext::ReadValue<float>() const;
template <> Vec2 CallbackContext::ReadValue<Vec2>() const;
template <> Vec3 CallbackContext::ReadValue<Vec3>() const;
template <> bool CallbackContext::ReadValue<bool>() const;

/// An interaction of an action. Hold: started at the press point, performed after `duration`
/// seconds still held, canceled when released (before or after performing).
struct Interaction {
    enum class Kind : uint8_t { None, Hold } kind = Kind::None;
    float duration = 0.4f;    // seconds
    float pressPoint = 0.5f;  // actuation 0..1
};

enum class CompositeMode : uint8_t { DigitalNormalized = 0, Digital = 1, Analog = 2 };
enum class CompositePart : uint8_t { None, Up, Down, Left, Right };

namespace detail {
/// The controls a binding path names, resolved against the device layouts when read.
struct ControlPattern {
    struct Match {
        uint8_t layout;
        uint16_t control;
    };
    std::vector<Match> matches;
    /// Device usage required by "<Device>{Usage}/..." (no device of this platform has one).
    std::string deviceUsage;
};

/// A run of state slots of one device layout that an event may have changed; `count` 0: none.
struct SlotRange {
    uint8_t layout = 0;
    uint16_t first = 0;
    uint16_t count = 0;
};

/// The state slots that a set of controls reads, per device layout.
struct SlotSet {
    static constexpr size_t kLayouts = 7;
    static constexpr size_t kSlots = 128;
    std::array<std::bitset<kSlots>, kLayouts> layouts;

    /// Adds the slots the controls of `pattern` read.
    void Add(const ControlPattern& pattern);
    /// True when one of these slots lies in `range`.
    bool Touches(const SlotRange& range) const;
};
}  // namespace detail

/// One binding as written in the asset, with what its path and groups mean.
struct Binding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    /// The groups, split at ';'.
    std::vector<std::string> groupList;
    /// Of a composite: how its parts make a vector.
    CompositeMode mode = CompositeMode::DigitalNormalized;
    /// Of a part of a composite: which part.
    CompositePart part = CompositePart::None;
    detail::ControlPattern controls;
};

/// A set of binding groups. Bindings with at least one of these groups act; bindings with no
/// group at all act under any mask; the others are silent. Groups compare ignoring case.
struct BindingMask {
    std::vector<std::string> groups;

    /// From a ';'-separated list ("Keyboard;Gamepad;Touch").
    static BindingMask FromGroups(std::string_view list);
    bool Matches(const Binding& binding) const;
    bool operator==(const BindingMask& o) const;
};

struct ControlScheme {
    struct Requirement {
        std::string devicePath;
        bool isOptional = false;
        bool isOR = false;
    };
    std::string name;
    std::string bindingGroup;
    std::vector<Requirement> devices;
};

namespace detail {
struct Runtime;
struct Registry;
}  // namespace detail
struct AssetReader;

class Action {
public:
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    ~Action();

    /// Handlers of the phases; add when the owner starts, remove when it stops.
    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> canceled;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    ActionType Type() const { return type_; }
    const std::string& ExpectedControlType() const { return expectedControlType_; }
    const Interaction& GetInteraction() const { return interaction_; }
    /// Value actions always check; others when the asset asks for it.
    bool WantsInitialStateCheck() const { return initialStateCheck_ || type_ == ActionType::Value; }
    ActionMap& Map() const { return *map_; }
    /// The bindings of this action, in the map's order (composites followed by their parts).
    std::vector<const Binding*> Bindings() const;

    /// Starts listening. With the initial-state check, the next input update reports controls
    /// already actuated (a key held while enabling); without it they count only once they change.
    void Enable();
    /// Stops listening; an action in progress is canceled first.
    void Disable();
    bool Enabled() const { return enabled_; }
    ActionPhase CurrentPhase() const { return phase_; }
    /// The current value (zero while waiting or disabled).
    template <class T>
    T ReadValue() const;
    /// True while actuated past the press point (0.5, or the hold's).
    bool IsPressed() const;
    bool IsInProgress() const { return phase_ == ActionPhase::Started || phase_ == ActionPhase::Performed; }

private:
    friend struct detail::Runtime;
    friend struct AssetReader;
    Action() = default;

    std::string name_;
    std::string id_;
    ActionType type_ = ActionType::Value;
    std::string expectedControlType_;
    Interaction interaction_;
    bool initialStateCheck_ = false;
    ActionMap* map_ = nullptr;
    std::vector<size_t> bindings_;  // indices into the map's bindings

    // Run-time state.
    bool enabled_ = false;
    bool pendingCheck_ = false;
    uint64_t epoch_ = 0;  // bumped by every Enable and Disable
    ActionPhase phase_ = ActionPhase::Disabled;
    std::vector<std::pair<uint64_t, ControlValue>> seen_;  // last value of each source
    uint64_t driver_ = 0;
    std::string driverControl_;
    ControlValue value_;
    double startTime_ = 0;
    // Device events are looked at only by the actions that read the slots they change; an action
    // whose bindings, mask or last reading changed otherwise is looked at on the next event.
    detail::SlotSet reads_;
    bool readsKnown_ = false;
    bool stale_ = false;
};

template <> float Action::ReadValue<float>() const;
template <> Vec2 Action::ReadValue<Vec2>() const;
template <> Vec3 Action::ReadValue<Vec3>() const;
template <> bool Action::ReadValue<bool>() const;

class ActionMap {
public:
    ActionMap(const ActionMap&) = delete;
    ActionMap& operator=(const ActionMap&) = delete;
    ~ActionMap();

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    ActionAsset& Asset() const { return *asset_; }
    const std::vector<std::unique_ptr<Action>>& Actions() const { return actions_; }
    const std::vector<Binding>& Bindings() const { return bindings_; }
    /// The action with this name or id (names ignore case); none, or a ContentError when
    /// `throwIfNotFound`.
    Action* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    void Enable();
    void Disable();
    /// True while any of its actions is enabled.
    bool Enabled() const;
    /// Points binding `index` (of Bindings()) at another control path (a rebinding) from the next
    /// input update on. False, with `error` set and nothing changed, when the index is out of range,
    /// the binding is a composite, or the path does not parse.
    bool SetBindingPath(size_t index, std::string_view path, std::string& error);

private:
    friend struct AssetReader;
    friend struct detail::Runtime;
    ActionMap() = default;

    std::string name_;
    std::string id_;
    ActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<Binding> bindings_;
};

class ActionAsset {
public:
    /// Reads an asset from JSON text for `world`. Throws ContentError naming `file` and the place.
    static std::unique_ptr<ActionAsset> FromJson(World& world, std::string_view text, const std::string& file);
    /// The same for the current world; with no world the asset is only read (never updated).
    static std::unique_ptr<ActionAsset> FromJson(std::string_view text, const std::string& file);
    /// Reads content file `<path>.json` ("input/InputMapping").
    static std::unique_ptr<ActionAsset> Load(World& world, const std::string& path);

    ActionAsset(const ActionAsset&) = delete;
    ActionAsset& operator=(const ActionAsset&) = delete;
    ~ActionAsset();

    const std::string& Name() const { return name_; }
    const std::string& File() const { return file_; }
    const std::vector<std::unique_ptr<ActionMap>>& Maps() const { return maps_; }
    /// The map with this name or id (ignoring case); none, or a ContentError when `throwIfNotFound`.
    ActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    /// "Map/Action", or an action name searched in every map in order.
    Action* FindAction(std::string_view path, bool throwIfNotFound = false) const;
    bool Contains(const Action* action) const;
    /// Every action of every map, in order.
    std::vector<Action*> AllActions() const;
    /// Every binding of every map, in order.
    std::vector<const Binding*> AllBindings() const;
    void Enable();
    void Disable();

    const std::vector<ControlScheme>& ControlSchemes() const { return schemes_; }
    /// Index of the scheme with this name (ignoring case), or -1.
    int FindControlSchemeIndex(std::string_view name) const;

    const std::optional<BindingMask>& GetBindingMask() const { return mask_; }
    /// Silences the bindings outside the mask from the next input update on (none: all act).
    /// Actions driven only by silenced bindings are canceled then.
    void SetBindingMask(std::optional<BindingMask> mask);
    /// True when the binding acts under the current mask.
    bool BindingActive(const Binding& binding) const;

private:
    friend struct detail::Runtime;
    friend struct AssetReader;
    ActionAsset() = default;

    std::string name_;
    std::string file_;
    std::vector<std::unique_ptr<ActionMap>> maps_;
    std::vector<ControlScheme> schemes_;
    std::optional<BindingMask> mask_;
    bool maskChanged_ = false;
    std::weak_ptr<detail::Registry> registry_;  // of the world that updates this asset
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

namespace detail {
// Shared by the parts of the input backend; not for game code.

/// Resolves a binding path; on failure returns false and a message of what is wrong.
bool ParseControlPath(std::string_view path, ControlPattern& out, std::string& error);
/// A control of a device that a pattern names, with its current value.
struct ControlReading {
    uint64_t key;  // stable while the device stays plugged in
    ControlValue value;
    uint8_t layout;
    uint16_t control;
};
void ReadControls(World& world, const ControlPattern& pattern, std::vector<ControlReading>& out);
/// The same for many patterns of one world, its devices looked up once.
class ControlReader {
public:
    explicit ControlReader(World& world);
    void Read(const ControlPattern& pattern, std::vector<ControlReading>& out) const;

private:
    const void* devices_;
};
/// "<Keyboard>/w".
std::string ControlName(uint8_t layout, uint16_t control);
/// Device layouts, in the order of the layout table.
enum class Layout : uint8_t { Keyboard, Mouse, Gamepad, Touchscreen, Pen, Joystick, XRController, Count };
/// Where a pad comes from: injected ids and SDL instance ids never collide.
enum class PadSource : uint8_t { Injected, Sdl };
/// Queues the plugging of a pad (Gamepad or Joystick layout); `sdlHandle` keeps its SDL handle
/// open while the device exists (it is dropped at once when the pad is already plugged in).
void QueuePadPlug(World& world, Layout layout, PadSource source, int64_t id, std::string name,
                  std::shared_ptr<void> sdlHandle);
void QueuePadUnplug(World& world, Layout layout, PadSource source, int64_t id);
/// A button (GamepadButton order; a Joystick's button 0 is its trigger).
void QueuePadButton(World& world, Layout layout, PadSource source, int64_t id, int button, bool down);
/// Axes 0..3: left x, left y, right x, right y (y up, -1..1; a Joystick has 0 and 1); 4 and 5: the
/// triggers (0..1).
void QueuePadAxis(World& world, Layout layout, PadSource source, int64_t id, int axis, float value);
/// Makes `world` update the asset (at Phase::Input) until either is destroyed.
void AttachAsset(ActionAsset& asset, World& world);
/// Start of an input update: clears this frame's key flags and queues the reset of deltas.
void BeginDeviceUpdate(World& world);
/// Number of queued device events.
size_t QueuedEvents(World& world);
/// Time of the next queued event.
double NextEventTime(World& world);
/// Applies the next queued event to the devices; returns the slots it may have changed.
SlotRange ApplyNextEvent(World& world);
/// After a rebinding in `map`: its actions read other controls from now on.
void BindingsChanged(ActionMap& map);
}  // namespace detail

}  // namespace input
}  // namespace uv
