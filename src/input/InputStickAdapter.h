#pragma once
// Passes the floating touch joystick's value on to the player: every value the TouchJoystick on
// this object (or below it) reports goes to GetInput, which hands it to the input manager
// (InputManager::ReportTouchMove). The player controller listens to InputManager::OnTouchMove and
// keeps the value as its touch-movement vector.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

class TouchJoystick;

class InputStickAdapter : public uv::Component {
public:
    /// The joystick's value hook: sets the player's touch-movement vector to `value`.
    void GetInput(uv::Vec2 value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uv::Ref<TouchJoystick> joystick_;
    uv::ListenerId listener_;
};
