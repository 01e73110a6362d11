#pragma once
// The touch area of the floating joystick: a finger coming down anywhere on it moves the joystick
// (`Joystick`) under the finger and hands the touch to the joystick's stick, so the stick starts
// centred under the finger. Release and drags are handed on as well.
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class TouchJoystick;

class JoystickToTouchPosition : public uv::Component,
                                public uv::PointerDownHandler,
                                public uv::PointerUpHandler,
                                public uv::InitializePotentialDragHandler,
                                public uv::DragHandler,
                                public uv::EndDragHandler {
public:
    /// The rectangle of the floating joystick; its stick is a TouchJoystick on it or below it.
    uv::Ref<uv::RectTransform> Joystick;

    template <class V>
    void fields(V& v)
    {
        v("Joystick", Joystick);
    }

    void OnPointerDown(uv::PointerEvent& event) override;
    void OnPointerUp(uv::PointerEvent& event) override;
    void OnInitializePotentialDrag(uv::PointerEvent& event) override;
    void OnDrag(uv::PointerEvent& event) override;
    void OnEndDrag(uv::PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    TouchJoystick* Stick();
    uv::Ref<TouchJoystick> stick_;
};
