/*
 * Relays pointer events from a touch area to a TouchJoystick elsewhere. The press, release and
 * drag handlers ask Stick() for the target and hand nothing on when there is none.
 */
#include "input/JoystickToTouchPosition.h"

#include "input/TouchJoystick.h"
#include "platform/content/registry.h"

UV_REGISTER_COMPONENT(JoystickToTouchPosition);

void JoystickToTouchPosition::OnEnable() { Stick(); }

TouchJoystick* JoystickToTouchPosition::Stick()
{
    // Looked up once and kept; searched again if the kept stick is gone or none was found before.
    if (stick_.Get() == nullptr) {
        uv::RectTransform* rect = Joystick.Get();
        stick_ = rect != nullptr ? rect->GetComponentInChildren<TouchJoystick>(true) : nullptr;
    }
    return stick_.Get();
}

void JoystickToTouchPosition::OnPointerDown(uv::PointerEvent& event)
{
    // Moved first, because the stick measures the finger from its own rectangle's new place.
    if (uv::RectTransform* rect = Joystick.Get()) rect->SetScreenPosition(event.position);
    if (TouchJoystick* stick = Stick()) stick->OnPointerDown(event);
}

void JoystickToTouchPosition::OnPointerUp(uv::PointerEvent& event)
{
    if (TouchJoystick* stick = Stick()) stick->OnPointerUp(event);
}

void JoystickToTouchPosition::OnInitializePotentialDrag(uv::PointerEvent& event)
{
    // The stick follows from the first pixel.
    event.useDragThreshold = false;
}

void JoystickToTouchPosition::OnDrag(uv::PointerEvent& event)
{
    if (TouchJoystick* stick = Stick()) stick->OnDrag(event);
}

void JoystickToTouchPosition::OnEndDrag(uv::PointerEvent& event)
{
    if (TouchJoystick* stick = Stick()) stick->OnEndDrag(event);
}
