/*
 * Turns pointer events into a stick vector. Pressing and dragging share one path, and each change
 * goes through Write, which keeps the stored value, the virtual control and the knob in step.
 */
#include "demo/DemoStick.h"

#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

UV_REGISTER_COMPONENT(DemoStick);

void DemoStick::OnPointerDown(uv::PointerEvent& event) { OnDrag(event); }

void DemoStick::OnDrag(uv::PointerEvent& event)
{
    auto* rect = GetComponent<uv::RectTransform>();
    if (rect == nullptr || range <= 0) return;
    std::optional<uv::Vec2> local = uv::ui::ScreenPointToLocal(*rect, event.position);
    if (!local) return;
    // With range 60, an offset of (30, 0) gives (0.5, 0), and (120, 0) gives (2, 0), which is cut
    // to (1, 0).
    uv::Vec2 v = *local / range;
    if (v.Length() > 1) v = v.Normalized();
    Write(v);
}

void DemoStick::OnPointerUp(uv::PointerEvent&) { Write({}); }

// A stick disabled in mid-drag would otherwise leave its last deflection on the control.
void DemoStick::OnDisable() { Write({}); }

void DemoStick::Write(uv::Vec2 v)
{
    value_ = v;
    uv::input::WriteVirtual(GetObject().GetWorld(), control, v);
    if (auto* k = knob.Get()) {
        if (auto* kr = k->GetComponent<uv::RectTransform>()) kr->anchoredPosition = v * range;
    }
}
