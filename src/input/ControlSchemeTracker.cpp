/*
 * Listens to all devices through an action asset of its own and turns each actuated control into a
 * scheme. The handlers filter their callbacks and end in Use, which pins the scheme as the
 * player's choice; until then Update follows the device default. Touch controls write into a
 * gamepad as well, so their write times are noted beforehand and gamepad input carrying one of
 * those times is dropped.
 */
#include "input/ControlSchemeTracker.h"

#include <SDL.h>

#include <string_view>

#include "platform/core/world.h"

namespace {

// One pass-through action per kind of controls, so that every change of any of their controls is
// reported with the control's name and value.
constexpr std::string_view kAsset = R"({
    "name": "ControlSchemes",
    "maps": [{"name": "Devices",
              "actions": [{"name": "Keyboard", "type": "PassThrough"},
                          {"name": "Gamepad", "type": "PassThrough"},
                          {"name": "Touch", "type": "PassThrough"},
                          {"name": "Mouse", "type": "PassThrough"}],
              "bindings": [{"path": "<Keyboard>/*", "action": "Keyboard"},
                           {"path": "<Gamepad>/*", "action": "Gamepad"},
                           {"path": "<Joystick>/*", "action": "Gamepad"},
                           {"path": "<Touchscreen>/touch*/press", "action": "Touch"},
                           {"path": "<Pen>/tip", "action": "Touch"},
                           {"path": "<Mouse>/leftButton", "action": "Mouse"}]}]
})";

/// Past half: a key or button down, a stick or trigger clearly moved.
constexpr float kActuated = 0.5f;
/// On-screen writes remembered (a frame of several buttons and the stick at once).
constexpr size_t kWritesKept = 16;

// The limit is inclusive: 0.5 counts, 0.49 does not. A released control reports 0 and fails here,
// which is why letting go never switches the scheme.
bool Actuated(const uv::input::CallbackContext& c) { return c.value.Magnitude() >= kActuated; }

bool DirectTouchScreen()
{
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        // SDL reports trackpads as indirect touch devices; only the direct kind is a screen under
        // the finger.
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
}

}  // namespace

const char* ControlSchemeName(ControlScheme scheme)
{
    switch (scheme) {
    case ControlScheme::Keyboard: return "Keyboard";
    case ControlScheme::Gamepad: return "Gamepad";
    case ControlScheme::Touch: return "Touch";
    }
    return "?";
}

std::function<bool()>& ControlSchemeTracker::TouchDeviceProbe()
{
    // Returned by reference, so a probe put here is used by each later DeviceDefault call, in
    // trackers that already exist too.
    static std::function<bool()> probe = DirectTouchScreen;
    return probe;
}

ControlScheme ControlSchemeTracker::DeviceDefault()
{
    const auto& probe = TouchDeviceProbe();
    // An empty probe means no touch screen; calling an empty std::function would throw.
    return probe && probe() ? ControlScheme::Touch : ControlScheme::Keyboard;
}

ControlSchemeTracker::ControlSchemeTracker(uv::World& world) : world_(&world), current_(DeviceDefault())
{
    asset_ = uv::input::ActionAsset::FromJson(world, kAsset, "ControlSchemeTracker");
    auto on = [this](const char* name, void (ControlSchemeTracker::*fn)(const uv::input::CallbackContext&)) {
        uv::input::Action* action = asset_->FindAction(name, true);
        // The callbacks capture this, so the tracker must stay at one address; they hang on
        // actions of asset_, which it owns.
        action->performed.Add([this, fn](const uv::input::CallbackContext& c) { (this->*fn)(c); });
    };
    on("Keyboard", &ControlSchemeTracker::OnKeyboard);
    on("Gamepad", &ControlSchemeTracker::OnGamepad);
    on("Touch", &ControlSchemeTracker::OnTouch);
    on("Mouse", &ControlSchemeTracker::OnMouse);
    asset_->Enable();
}

ControlSchemeTracker::~ControlSchemeTracker() = default;

void ControlSchemeTracker::Use(ControlScheme scheme)
{
    // Set before the early return: a key pressed while Keyboard is merely the device default still
    // makes it the player's choice, and Update stops following the device.
    chosen_ = true;
    if (scheme == current_) return;
    current_ = scheme;
    Changed.Invoke(scheme);
}

void ControlSchemeTracker::Update()
{
    if (chosen_) return;
    ControlScheme device = DeviceDefault();
    if (device == current_) return;
    current_ = device;
    Changed.Invoke(device);
}

void ControlSchemeTracker::OnGamepadUnplugged(int padsLeft)
{
    if (padsLeft > 0 || current_ != ControlScheme::Gamepad) return;
    // Update returns at once while a choice stands, so the choice is dropped first. The device
    // default is never Gamepad, so the scheme does change here and Changed is raised.
    chosen_ = false;
    Update();
}

void ControlSchemeTracker::NoteOnScreenWrite(double time)
{
    // Writes with the same time share one entry: 1.0, 1.0, 1.5 leaves 1.0 and 1.5. Several
    // controls written at once therefore use up one of the kept places.
    if (!onScreenWrites_.empty() && onScreenWrites_.back() == time) return;
    onScreenWrites_.push_back(time);
    while (onScreenWrites_.size() > kWritesKept) onScreenWrites_.pop_front();
}

bool ControlSchemeTracker::FromOnScreenControls(double time) const
{
    for (double t : onScreenWrites_) {
        // Exact comparison works because the input carries the noted time itself; a tolerance
        // could also drop a real pad's input from a neighbouring moment.
        if (t == time) return true;
    }
    return false;
}

void ControlSchemeTracker::OnKeyboard(const uv::input::CallbackContext& c)
{
    if (Actuated(c)) Use(ControlScheme::Keyboard);
}

void ControlSchemeTracker::OnGamepad(const uv::input::CallbackContext& c)
{
    if (!Actuated(c)) return;
    // The on-screen gamepad is a gamepad too: with no pad plugged in it is the only one, and with
    // one plugged in its input carries the time the touch controls wrote it.
    if (c.control.starts_with("<Gamepad>") && (uv::input::GamepadCount(*world_) == 0 || FromOnScreenControls(c.time)))
        return;
    // A joystick path gets here without the on-screen check, since the touch controls are told
    // apart only among "<Gamepad>" controls.
    Use(ControlScheme::Gamepad);
}

void ControlSchemeTracker::OnTouch(const uv::input::CallbackContext& c)
{
    if (Actuated(c)) Use(ControlScheme::Touch);
}

void ControlSchemeTracker::OnMouse(const uv::input::CallbackContext& c)
{
    if (!Actuated(c) || !MouseCountsAsTouch) return;
    if (MouseCountsAsTouch(uv::input::MousePosition(*world_))) Use(ControlScheme::Touch);
}
