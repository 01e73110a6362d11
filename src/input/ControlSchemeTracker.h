#pragma once
// Which kind of controls the player used last: the keyboard, a gamepad or touch. The on-screen
// touch controls are shown only while touch is the last-used scheme.
//
// Rules:
//   - a key going down counts as the keyboard;
//   - a button, stick, trigger or d-pad of a plugged-in gamepad (or a joystick) actuated past half
//     counts as a gamepad; the on-screen gamepad that the touch controls write into does not;
//   - a finger (or a pen) coming down on the screen counts as touch, and so does a left mouse press
//     where the touch controls lie (`MouseCountsAsTouch`): the mouse stands in for a finger there,
//     while a click on a menu changes nothing;
//   - before the player used anything, and when the gamepad in use is unplugged, the scheme is the
//     device's own: touch when it has a touch screen, the keyboard otherwise.
// Releases never count, so lifting a key held while touching keeps touch.
#include <deque>
#include <functional>
#include <memory>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace uv {
class World;
}

enum class ControlScheme { Keyboard, Gamepad, Touch };

const char* ControlSchemeName(ControlScheme scheme);

class ControlSchemeTracker {
public:
    /// True when the device has a touch screen (SDL's touch devices); tests put their own here.
    static std::function<bool()>& TouchDeviceProbe();

    /// Listens to every device of `world` from the next input update on.
    explicit ControlSchemeTracker(uv::World& world);
    ControlSchemeTracker(const ControlSchemeTracker&) = delete;
    ControlSchemeTracker& operator=(const ControlSchemeTracker&) = delete;
    ~ControlSchemeTracker();

    ControlScheme Current() const { return current_; }
    /// True once the player used any controls (the scheme no longer follows the device).
    bool Chosen() const { return chosen_; }
    /// The scheme of the device: touch with a touch screen, else the keyboard.
    static ControlScheme DeviceDefault();

    /// Raised with the new scheme when it changes.
    uv::Event<ControlScheme> Changed;
    /// Asked with the mouse position (window points, origin bottom-left) on a left press: true when
    /// the press lands on the touch controls. None: the mouse never counts.
    std::function<bool(uv::Vec2)> MouseCountsAsTouch;

    /// The touch controls wrote into the on-screen gamepad now (world unscaled time): the gamepad
    /// input this makes at the next input update is not the player's pad.
    void NoteOnScreenWrite(double time);
    /// Once a frame: follows the device while nothing was used yet.
    void Update();
    /// A gamepad was unplugged and `padsLeft` remain: with none left, a gamepad player goes back to
    /// the device's own scheme.
    void OnGamepadUnplugged(int padsLeft);

private:
    void Use(ControlScheme scheme);
    void OnKeyboard(const uv::input::CallbackContext& c);
    void OnGamepad(const uv::input::CallbackContext& c);
    void OnTouch(const uv::input::CallbackContext& c);
    void OnMouse(const uv::input::CallbackContext& c);
    bool FromOnScreenControls(double time) const;

    uv::World* world_;
    std::unique_ptr<uv::input::ActionAsset> asset_;
    ControlScheme current_;
    bool chosen_ = false;
    std::deque<double> onScreenWrites_;
};
