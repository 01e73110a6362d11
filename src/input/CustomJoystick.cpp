/*
 * Turns a finger's drag into a stick value. Pointer down fixes the origin, each drag moves the
 * knob and sends the clamped offset, and pointer up or disabling brings both back to zero. Finger
 * and knob are measured in the parent's space, which stays still while the knob moves.
 */
#include "input/CustomJoystick.h"

#include "input/InputManager.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

UV_REGISTER_COMPONENT(CustomJoystick);

void CustomJoystick::Check(uv::FieldReader& r) const
{
    // Written as a negated comparison so that NaN is refused as well as zero and negative numbers.
    if (!(m_MovementRange > 0)) r.Fail("field 'm_MovementRange': a number above 0");
    uv::input::CheckVirtualControlPath(m_ControlPath, r.Context().file, r.Path() + "/m_ControlPath");
}

void CustomJoystick::Start() { Remember(); }

void CustomJoystick::Remember()
{
    // Only the first call may read the position; a later one could take a deflected knob for the
    // rest place.
    if (remembered_) return;
    remembered_ = true;
    if (auto* rect = GetComponent<uv::RectTransform>()) m_StartPos = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
}

std::optional<uv::Vec2> CustomJoystick::ParentLocal(uv::Vec2 screen) const
{
    uv::Object* parent = GetObject().Parent();
    auto* rect = parent != nullptr ? parent->GetComponent<uv::RectTransform>() : nullptr;
    if (rect == nullptr) return std::nullopt;
    return uv::ui::ScreenPointToLocal(*rect, screen);
}

void CustomJoystick::OnInitializePotentialDrag(uv::PointerEvent& event) { event.useDragThreshold = false; }

void CustomJoystick::OnPointerDown(uv::PointerEvent& event)
{
    // A press may arrive before Start has run.
    Remember();
    std::optional<uv::Vec2> local = ParentLocal(event.position);
    if (!local) return;
    m_PointerDownPos = *local;
    held_ = true;
}

void CustomJoystick::OnDrag(uv::PointerEvent& event)
{
    if (!held_ || !(m_MovementRange > 0)) return;
    std::optional<uv::Vec2> local = ParentLocal(event.position);
    if (!local) return;
    uv::Vec2 delta = *local - m_PointerDownPos;
    // With a range of 50, a drag of (60, 80) has length 100 and is cut to (30, 40); the value sent
    // is then (0.6, 0.8).
    if (delta.Length() > m_MovementRange) delta = delta.Normalized() * m_MovementRange;
    if (auto* rect = GetComponent<uv::RectTransform>()) rect->anchoredPosition = uv::Vec2{m_StartPos.x, m_StartPos.y} + delta;
    Send(delta / m_MovementRange);
}

void CustomJoystick::OnPointerUp(uv::PointerEvent&)
{
    held_ = false;
    if (auto* rect = GetComponent<uv::RectTransform>()) rect->anchoredPosition = {m_StartPos.x, m_StartPos.y};
    Send({});
}

void CustomJoystick::OnDisable()
{
    // A canvas replaced under a held finger must not leave the on-screen stick deflected.
    if (!held_ && value_ == uv::Vec2{}) return;
    held_ = false;
    if (auto* rect = GetComponent<uv::RectTransform>()) rect->anchoredPosition = {m_StartPos.x, m_StartPos.y};
    Send({});
}

void CustomJoystick::Send(uv::Vec2 value)
{
    value_ = value;
    uv::input::WriteVirtual(GetObject().GetWorld(), m_ControlPath, value);
    // Marks the write with the world's time, so that the scheme tracker does not take it for a
    // real gamepad.
    InputManager::NoteOnScreenWrite(GetObject().GetWorld());
}
