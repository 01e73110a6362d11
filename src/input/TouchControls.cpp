/*
 * Shows, hides, scales and fades the touch controls of the canvas UIManager holds. Apply is the
 * entry: it adopts a canvas it has not seen, recording authored positions, scales and alphas, then
 * calls SetShown, SetSize and SetOpacity for the values that changed. Size and opacity are worked
 * out from the recorded values, so repeated changes do not add up. Covers works apart from this
 * state and looks the controls up afresh.
 */
#include "input/TouchControls.h"

#include <array>

#include "flow/UIManager.h"
#include "input/CustomJoystick.h"
#include "input/JoystickToTouchPosition.h"
#include "input/OnScreenButton.h"
#include "input/TouchJoystick.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace {

/// UIManager's canvas, unless there is none or it is on its way out.
uv::Object* ShownCanvas()
{
    UIManager* ui = UIManager::current();
    uv::Object* o = ui != nullptr ? ui->ActCanvas.Get() : nullptr;
    return o != nullptr && !o->IsDestroying() ? o : nullptr;
}

bool HoldsTouchControl(const uv::Object& o)
{
    return o.GetComponentInChildren<OnScreenButton>(true) != nullptr ||
           o.GetComponentInChildren<TouchJoystick>(true) != nullptr ||
           o.GetComponentInChildren<JoystickToTouchPosition>(true) != nullptr ||
           o.GetComponentInChildren<CustomJoystick>(true) != nullptr;
}

/// What a hidden control must not keep enabled: what draws and what takes a pointer.
bool DrawsOrTakesPointers(uv::Component* c)
{
    return dynamic_cast<uv::Graphic*>(c) != nullptr || dynamic_cast<uv::PointerDownHandler*>(c) != nullptr ||
           dynamic_cast<uv::PointerUpHandler*>(c) != nullptr || dynamic_cast<uv::DragHandler*>(c) != nullptr;
}

// Equal anchors mean a rectangle tied to one point of its parent; unequal ones stretch with the
// parent.
bool PinnedToAPoint(const uv::RectTransform& rect) { return rect.anchorMin == rect.anchorMax; }

// The sign tells on which side of the line from a to b the point p lies, 0 on the line itself: a
// (0, 0), b (10, 0) and p (5, 3) give 30.
float Cross(uv::Vec2 a, uv::Vec2 b, uv::Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

/// Inside or on the border of a convex quadrilateral given corner by corner.
bool InQuad(const std::array<uv::Vec2, 4>& q, uv::Vec2 p)
{
    // The corners may run either way round, since inside the signs agree. In the square from (0,
    // 0) to (10, 10), the point (5, 5) gives four times 50, while (15, 5) gives both 50 and -50
    // and is outside.
    bool anyNeg = false, anyPos = false;
    for (size_t i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        anyNeg = anyNeg || c < 0;
        anyPos = anyPos || c > 0;
    }
    return !(anyNeg && anyPos);
}

}  // namespace

std::vector<uv::Object*> TouchControls::ControlsOf(const uv::Object& canvasRoot)
{
    std::vector<uv::Object*> out;
    for (size_t i = 0; i < canvasRoot.ChildCount(); ++i) {
        uv::Object* child = canvasRoot.Child(i);
        if (child != nullptr && HoldsTouchControl(*child)) out.push_back(child);
    }
    return out;
}

uv::Object* TouchControls::Canvas() const { return controls_.empty() ? nullptr : canvas_.Get(); }

bool TouchControls::Apply(bool shown, int sizePercent, int opacityPercent)
{
    uv::Object* canvas = ShownCanvas();
    if (canvas == nullptr) {
        // Forgetting the canvas makes the next one go through Adopt.
        canvas_ = uv::ObjectRef();
        controls_.clear();
        return false;
    }
    if (canvas_.Get() != canvas) Adopt(canvas);
    // Adopt has run by now, so an empty list means a canvas without touch controls.
    if (controls_.empty()) return false;
    // Taken before SetShown overwrites shown_.
    const bool hid = shown_ && !shown;
    if (shown != shown_) SetShown(shown);
    if (sizePercent != size_) SetSize(sizePercent);
    if (opacityPercent != opacity_) SetOpacity(opacityPercent);
    return hid;
}

void TouchControls::Adopt(uv::Object* canvas)
{
    canvas_ = canvas;
    controls_.clear();
    sized_.clear();
    faded_.clear();
    disabled_.clear();
    // The baseline of a fresh canvas, so Apply sees any other setting as a change.
    shown_ = true;
    size_ = 100;
    opacity_ = 100;
    auto size = [this](uv::Object& o) {
        auto* rect = o.GetComponent<uv::RectTransform>();
        if (rect != nullptr && PinnedToAPoint(*rect))
            sized_.push_back({uv::ObjectRef(&o), rect->anchoredPosition, o.LocalScale()});
    };
    for (uv::Object* control : ControlsOf(*canvas)) {
        controls_.emplace_back(control);
        auto* rect = control->GetComponent<uv::RectTransform>();
        if (rect != nullptr && PinnedToAPoint(*rect)) {
            size(*control);
        } else {
            for (size_t i = 0; i < control->ChildCount(); ++i) {
                if (uv::Object* child = control->Child(i)) size(*child);
            }
        }
        for (uv::Graphic* g : control->GetComponentsInChildren<uv::Graphic>(true)) faded_.push_back({g, g->color.a});
    }
}

void TouchControls::SetShown(bool shown)
{
    shown_ = shown;
    if (shown) {
        for (auto& ref : disabled_) {
            if (uv::Component* c = ref.Get()) c->SetEnabled(true);
        }
        disabled_.clear();
        return;
    }
    for (auto& ref : controls_) {
        uv::Object* control = ref.Get();
        if (control == nullptr) continue;
        for (uv::Component* c : control->GetComponentsInChildren<uv::Component>(true)) {
            // Parts already disabled are not recorded, so showing the control again does not
            // switch them on.
            if (!c->Enabled() || !DrawsOrTakesPointers(c)) continue;
            c->SetEnabled(false);
            disabled_.emplace_back(c);
        }
    }
}

void TouchControls::SetSize(int percent)
{
    size_ = percent;
    const float s = static_cast<float>(percent) / 100.0f;
    for (const Sized& entry : sized_) {
        uv::Object* o = entry.object.Get();
        if (o == nullptr) continue;
        // At 150 percent a scale of 1 becomes 1.5 and an anchored position of (-100, 80) becomes
        // (-150, 120).
        o->SetLocalScale(entry.scale * s);
        if (auto* rect = o->GetComponent<uv::RectTransform>()) rect->anchoredPosition = entry.position * s;
    }
}

void TouchControls::SetOpacity(int percent)
{
    opacity_ = percent;
    const float share = static_cast<float>(percent) / 100.0f;
    for (const Faded& entry : faded_) {
        // An authored alpha of 0.8 at 50 percent gives 0.4.
        if (uv::Graphic* g = entry.graphic.Get()) g->color.a = entry.alpha * share;
    }
}

bool TouchControls::Covers(uv::Vec2 screen) const
{
    uv::Object* canvas = ShownCanvas();
    if (canvas == nullptr) return false;
    for (uv::Object* control : ControlsOf(*canvas)) {
        // Enabled() is not asked here, since SetShown disables the graphics of a hidden control,
        // which must still count.
        for (uv::Graphic* g : control->GetComponentsInChildren<uv::Graphic>(false)) {
            if (!g->raycastTarget || g->Rect() == nullptr) continue;
            std::optional<std::array<uv::Vec2, 4>> corners = g->Rect()->ScreenCorners();
            if (corners && InQuad(*corners, screen)) return true;
        }
    }
    return false;
}
