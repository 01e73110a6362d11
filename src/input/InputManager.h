#pragma once
// The input service of the whole run: owns the one input action map (`PlayerInput`), the menus'
// keyboard and gamepad navigation (`Navigator`) and the touch flag, and knows which kind of
// movement input the player used last.
//
// Movement rule: the touch joystick's vector drives the player only while touch mode is on
// (`IsTouch`) AND the touch joystick reported after the last keyboard or gamepad movement input.
// Any movement input through the action map (keys, arrows, a stick, the on-screen gamepad stick)
// hands movement back to the action map; the next report of the touch joystick takes it again. So
// an untouched joystick on a desktop never overrides the keyboard or a gamepad, and on a phone
// the joystick drives the player from its first touch on.
//
// Touch controls: the on-screen joystick and buttons of the canvas shown now are shown only while
// touch is the scheme the player used last (`Schemes`, see ControlSchemeTracker), sized and faded
// by the settings TouchControlsSize and TouchControlsOpacity (see TouchControls). They are set
// every frame before the interface takes its pointers and again after it, so a canvas made again
// (a new scene, a closed menu) is never drawn or touched in its authored state.
//
// Gamepads: plugging one in or out shows a short line on screen (ScreenNotice) and raises
// GamepadConnected or GamepadDisconnected; the player pauses on the latter.
#include <memory>
#include <string>

#include "flow/SingletonManager.h"
#include "input/ControlSchemeTracker.h"
#include "input/InputMapping.h"
#include "input/TouchControls.h"
#include "input/UINavigator.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

class ScreenNotice;

class InputManager : public SingletonManager<InputManager> {
public:
    /// Where the player's movement comes from now.
    enum class MovementSource { Actions, TouchJoystick };

    /// The one input action map of the run; made by init.
    std::unique_ptr<InputMapping> PlayerInput;
    /// Touch mode: the touch joystick's vector may drive the player (see MovementTakenByTouch).
    static inline bool IsTouch = false;

    /// Keyboard and gamepad navigation of the canvases through PlayerInput's "UI" map; made by init.
    std::unique_ptr<UINavigator> Navigator;

    /// Raised with every value the touch joystick reports; the player controller stores it as its
    /// touch-movement vector.
    uv::Event<uv::Vec2> OnTouchMove;

    /// The controls the player used last; made by init.
    std::unique_ptr<ControlSchemeTracker> Schemes;

    /// Raised after a gamepad was plugged in, and after one was unplugged.
    static uv::Event<>& GamepadConnected();
    static uv::Event<>& GamepadDisconnected();
    /// The keys of the notices about gamepads.
    static constexpr const char* kGamepadConnected = "notice.gamepad_connected";
    static constexpr const char* kGamepadDisconnected = "notice.gamepad_disconnected";

    /// Registers this instance (first one wins), creates PlayerInput and turns touch mode on.
    void init() override;

    /// The touch controls of the canvas shown now.
    const TouchControls& Touch() const { return touchControls_; }
    /// Brings the touch controls of the canvas shown now to the scheme and the settings.
    void ApplyTouchControls();
    /// Shows a short line on screen (the ScreenNotice canvas, made on first use).
    void ShowGamepadNotice(bool plugged);
    /// Shows any short line the same way, given in the player's language ("Unlocked: Firefly").
    void ShowNotice(const std::string& text);
    /// The notice canvas's component, or none before the first notice.
    ScreenNotice* Notice() const;
    /// Called by the touch controls when they write into the on-screen gamepad, so that its input
    /// is not taken for a real pad.
    static void NoteOnScreenWrite(uv::World& world);

    /// Called by the touch joystick's adapter: takes movement for the touch joystick and passes the
    /// value on to OnTouchMove.
    void ReportTouchMove(uv::Vec2 value);
    /// The last value the touch joystick reported ((0, 0) before any).
    uv::Vec2 LastTouchMove() const { return lastTouchMove_; }
    MovementSource LastMovementSource() const { return source_; }
    /// True when the movement step should move the player by the touch vector: touch mode is on and
    /// the touch joystick reported after the last movement input of the action map.
    bool MovementTakenByTouch() const { return IsTouch && source_ == MovementSource::TouchJoystick; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The notice canvas, made on first use (none, logged, when it cannot be made).
    ScreenNotice* NoticeCanvas(const std::string& text);
    void OnMovementInput(const uv::input::CallbackContext& context);
    void WatchGamepads();
    void ReadTouchSettings();

    MovementSource source_ = MovementSource::Actions;
    uv::Vec2 lastTouchMove_;
    uv::ListenerId startedId_, performedId_, canceledId_;
    TouchControls touchControls_;
    int touchSize_ = 100;
    int touchOpacity_ = 100;
    uv::ListenerId settingsId_;
    int pads_ = 0;
    uv::ObjectRef notice_;
};
