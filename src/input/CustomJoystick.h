#pragma once
// An on-screen stick whose knob the finger drags: the knob follows the finger up to
// `m_MovementRange` canvas units from its rest place, and the offset divided by the range is
// written into a control of the on-screen gamepad (`m_ControlPath`, e.g. "<Gamepad>/leftStick"),
// so the action map sees it like a real stick. Letting go puts the knob back and writes (0, 0).
#include <string>

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

class CustomJoystick : public uv::Component,
                       public uv::PointerDownHandler,
                       public uv::PointerUpHandler,
                       public uv::InitializePotentialDragHandler,
                       public uv::DragHandler {
public:
    /// How far the knob may move from its rest place, canvas units; also full deflection.
    float m_MovementRange = 50;
    /// The on-screen gamepad control that receives the value.
    std::string m_ControlPath = "<Gamepad>/leftStick";
    /// The knob's rest place (its anchored position when first run).
    uv::Vec3 m_StartPos;
    /// Where the finger came down, in the parent rectangle's local space.
    uv::Vec2 m_PointerDownPos;

    template <class V>
    void fields(V& v)
    {
        v("m_MovementRange", m_MovementRange);
        v("m_ControlPath", m_ControlPath);
        if constexpr (std::is_same_v<V, uv::FieldReader>) Check(v);
    }

    float movementRange() const { return m_MovementRange; }
    void movementRange(float value) { m_MovementRange = value; }
    /// The value last written ((0, 0) at rest).
    uv::Vec2 Value() const { return value_; }

    void OnInitializePotentialDrag(uv::PointerEvent& event) override;
    void OnPointerDown(uv::PointerEvent& event) override;
    void OnDrag(uv::PointerEvent& event) override;
    void OnPointerUp(uv::PointerEvent& event) override;

    /// Fails naming the field when the range is not above 0 or the control path names no control of
    /// the on-screen gamepad.
    void Check(uv::FieldReader& r) const;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Remember();
    std::optional<uv::Vec2> ParentLocal(uv::Vec2 screen) const;
    void Send(uv::Vec2 value);

    bool remembered_ = false;
    bool held_ = false;
    uv::Vec2 value_;
};
