// The slider: a value set by a press or drag along its rectangle, or stepped by the focus's left
// and right.
#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace uv {

UV_REGISTER_COMPONENT(Slider);

// The default takes no direction. Slider overrides it for left and right.
bool Selectable::OnMove(ui::MoveDirection) { return false; }

void Slider::operations(Operations<Slider>& ops)
{
    ops.Add("SetValue", &Slider::SetValue);
    ops.Add("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    ops.Add("SetInteractable", &Slider::SetInteractable);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::Clamp(float value) const
{
    // The bounds are sorted because maxValue may be the smaller one, and std::clamp needs them in
    // order.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const
{
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    // Reversed ranges work too: from 10 to 0, the value 7 gives -3 / -10 = 0.3.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float value, bool notify)
{
    value = Clamp(value);
    // Compared after clamping, so pushing past an end where the value already rests does not
    // notify.
    const bool changed = value != value_;
    value_ = value;
    // Runs even without a change, and before the event, so listeners find the graphics up to date.
    ShowValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::ShowValue()
{
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Only the x anchors move: the fill stretches from the left edge to the value, and the
        // handle has both anchors on it.
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::SetFromPointer(const PointerEvent& event)
{
    const auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) return;
    const auto local = ui::ScreenPointToLocal(*rect, event.position);
    if (!local) return;
    const UiRect r = rect->Rect();
    if (r.size.x <= 0) return;
    // With a left edge of -50 and a width of 200, local x = 0 gives 0.25, which is 2.5 in a range
    // from 0 to 10.
    const float t = std::clamp((local->x - r.min.x) / r.size.x, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEvent& event)
{
    // The base class records the press and takes the focus before the value jumps to the pointer.
    Selectable::OnPointerDown(event);
    if (event.button != 0 || !IsInteractable()) return;
    SetFromPointer(event);
}

void Slider::OnInitializePotentialDrag(PointerEvent& event)
{
    // The value follows the finger from the first pixel.
    event.useDragThreshold = false;
}

void Slider::OnDrag(PointerEvent& event)
{
    // Checked on every drag event, since the slider can be disabled while it is held.
    if (event.button != 0 || !IsInteractable()) return;
    SetFromPointer(event);
}

bool Slider::OnMove(ui::MoveDirection direction)
{
    if (direction != ui::MoveDirection::Left && direction != ui::MoveDirection::Right) return false;
    if (!IsInteractable()) return false;
    float by = step > 0 ? step : std::abs(maxValue - minValue) / 10;
    // A step below one half would round to 0 and the slider would never move, hence the minimum of
    // 1.
    if (wholeNumbers) by = std::max(1.0f, std::round(by));
    // Right moves towards maxValue, which means subtracting when the range is reversed.
    const float sign = (direction == ui::MoveDirection::Right) == (maxValue >= minValue) ? 1.0f : -1.0f;
    SetValue(value_ + sign * by);
    // The move counts as used even at the end of the range, where the value stays the same.
    return true;
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Brings the stored value into range without raising onValueChanged.
    value_ = Clamp(value_);
    ShowValue();
}

}  // namespace uv
