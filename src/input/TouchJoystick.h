#pragma once
// The floating touch joystick's stick: a round pad with a knob. A finger pressed on it (or handed
// over by JoystickToTouchPosition) pulls the knob; the value is the knob's offset from the pad's
// centre divided by `range`, of length at most 1, and (0, 0) inside the dead zone. Every change of
// the value is raised on `onValueChanged`; releasing the finger, or the pad going away while held,
// reports (0, 0).
#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/ui.h"

class TouchJoystick : public uv::Component,
                      public uv::PointerDownHandler,
                      public uv::PointerUpHandler,
                      public uv::InitializePotentialDragHandler,
                      public uv::DragHandler,
                      public uv::EndDragHandler {
public:
    /// Canvas units from the centre that count as full deflection (above 0).
    float range = 60;
    /// Deflections (0 to 1) at or below this report (0, 0).
    float deadZone = 0.1f;
    /// The knob drawn at the offset (optional).
    uv::ObjectRef knob;

    /// Raised with the new value on each change.
    uv::Event<uv::Vec2> onValueChanged;

    template <class V>
    void fields(V& v)
    {
        v("range", range);
        v("deadZone", deadZone);
        v("knob", knob);
        if constexpr (std::is_same_v<V, uv::FieldReader>) Check(v);
    }

    uv::Vec2 Value() const { return value_; }
    bool IsHeld() const { return held_; }

    void OnPointerDown(uv::PointerEvent& event) override;
    void OnInitializePotentialDrag(uv::PointerEvent& event) override;
    void OnDrag(uv::PointerEvent& event) override;
    void OnPointerUp(uv::PointerEvent& event) override;
    void OnEndDrag(uv::PointerEvent& event) override;

    /// Fails naming the field when the range is not above 0 or the dead zone is outside 0..1.
    void Check(uv::FieldReader& r) const;

protected:
    void OnDisable() override;

private:
    void Follow(uv::Vec2 screen);
    void Report(uv::Vec2 value, uv::Vec2 knobOffset);

    uv::Vec2 value_;
    bool held_ = false;
    int pointerId_ = 0;
};
