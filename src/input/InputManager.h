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
#include <memory>

#include "flow/SingletonManager.h"
#include "input/InputMapping.h"
#include "input/UINavigator.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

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

    /// Registers this instance (first one wins), creates PlayerInput and turns touch mode on.
    void init() override;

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
    void OnMovementInput(const uv::input::CallbackContext& context);

    MovementSource source_ = MovementSource::Actions;
    uv::Vec2 lastTouchMove_;
    uv::ListenerId startedId_, performedId_, canceledId_;
};
