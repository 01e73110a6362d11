/*
 * Turns a held finger into a stick value. OnPointerDown takes the finger's id, Follow maps its
 * position to an offset and a value, and Report moves the knob and raises onValueChanged. Release,
 * end of drag and disabling clear held_ before they report zero, and Report relies on that order.
 */
#include "input/TouchJoystick.h"

#include "platform/content/registry.h"

UV_REGISTER_COMPONENT(TouchJoystick);

void TouchJoystick::Check(uv::FieldReader& r) const
{
    // Written as a negation so that NaN fails too.
    if (!(range > 0)) r.Fail("field 'range': a number above 0");
    if (!(deadZone >= 0 && deadZone < 1)) r.Fail("field 'deadZone': a number from 0 up to (not including) 1");
}

void TouchJoystick::OnPointerDown(uv::PointerEvent& event)
{
    held_ = true;
    // A second finger pressed takes the stick over; drags and releases of the first are then
    // ignored.
    pointerId_ = event.pointerId;
    Follow(event.position);
}

void TouchJoystick::OnInitializePotentialDrag(uv::PointerEvent& event) { event.useDragThreshold = false; }

void TouchJoystick::OnDrag(uv::PointerEvent& event)
{
    if (held_ && event.pointerId == pointerId_) Follow(event.position);
}

void TouchJoystick::OnPointerUp(uv::PointerEvent& event)
{
    if (!held_ || event.pointerId != pointerId_) return;
    held_ = false;
    Report({}, {});
}

void TouchJoystick::OnEndDrag(uv::PointerEvent& event) { OnPointerUp(event); }

void TouchJoystick::OnDisable()
{
    // A canvas replaced under a held finger must not leave the player walking.
    if (!held_) return;
    held_ = false;
    Report({}, {});
}

void TouchJoystick::Follow(uv::Vec2 screen)
{
    auto* rect = GetComponent<uv::RectTransform>();
    if (rect == nullptr || !(range > 0)) return;
    std::optional<uv::Vec2> local = uv::ui::ScreenPointToLocal(*rect, screen);
    if (!local) return;
    uv::Vec2 offset = *local;
    if (offset.Length() > range) offset = offset.Normalized() * range;
    uv::Vec2 value = offset / range;
    // With range 60 and deadZone 0.1, an offset of 3 gives 0.05 and so zero, yet the knob still
    // moves by 3.
    if (value.Length() <= deadZone) value = {};
    Report(value, offset);
}

void TouchJoystick::Report(uv::Vec2 value, uv::Vec2 knobOffset)
{
    if (auto* k = knob.Get()) {
        if (auto* kr = k->GetComponent<uv::RectTransform>()) kr->anchoredPosition = knobOffset;
    }
    // A release is raised even when the value was already zero.
    if (value == value_ && !(value == uv::Vec2{} && !held_)) return;
    value_ = value;
    onValueChanged.Invoke(value);
}
