#include "input/InputStickAdapter.h"

#include "input/InputManager.h"
#include "input/TouchJoystick.h"
#include "platform/content/registry.h"

UV_REGISTER_COMPONENT(InputStickAdapter);

void InputStickAdapter::GetInput(uv::Vec2 value)
{
    if (InputManager* manager = InputManager::current()) manager->ReportTouchMove(value);
}

void InputStickAdapter::OnEnable()
{
    TouchJoystick* stick = GetComponentInChildren<TouchJoystick>(true);
    joystick_ = stick;
    if (stick != nullptr) listener_ = stick->onValueChanged.Add([this](uv::Vec2 v) { GetInput(v); });
}

void InputStickAdapter::OnDisable()
{
    if (TouchJoystick* stick = joystick_.Get()) {
        stick->onValueChanged.Remove(listener_);
        // Going away with the stick deflected (a canvas replaced under the finger) must not leave
        // the player walking on the last value.
        if (stick->Value() != uv::Vec2{}) GetInput({});
    }
    joystick_ = nullptr;
}
