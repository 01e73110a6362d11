#pragma once
// An on-screen stick: dragging inside its rectangle writes the offset from the centre, as a
// vector of length at most 1, to the on-screen gamepad's left stick; letting go writes zero.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

class DemoStick : public uv::Component,
                  public uv::PointerDownHandler,
                  public uv::PointerUpHandler,
                  public uv::DragHandler {
public:
    std::string control = "<Gamepad>/leftStick";
    /// Knob travel in canvas units that counts as full deflection.
    float range = 60;
    /// The knob drawn at the offset (optional).
    uv::ObjectRef knob;

    template <class V>
    void fields(V& v)
    {
        v("control", control);
        v("range", range);
        v("knob", knob);
    }

    void OnPointerDown(uv::PointerEvent& event) override;
    void OnDrag(uv::PointerEvent& event) override;
    void OnPointerUp(uv::PointerEvent& event) override;
    uv::Vec2 Value() const { return value_; }

protected:
    void OnDisable() override;

private:
    void Write(uv::Vec2 v);
    uv::Vec2 value_;
};
