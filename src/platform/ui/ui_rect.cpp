// Rect transforms: the anchor and pivot arithmetic, placements in canvas space, and the
// conversions between screen pixels and a rectangle's local space.
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace uv {
UV_REGISTER_COMPONENT(RectTransform);

namespace {
// Works per axis, because `t` is a vector too. With the pivot as `t` it finds the point between
// the two anchors that the pivot lines up with: anchors 0.2 and 0.6 with pivot 0.5 give 0.4.
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// The outermost Canvas on `o` or above it, and (when `top` is given) the object it is on.
Canvas* OutermostCanvas(const Object& o, const Object** top)
{
    // The climb does not stop at the first canvas. Each higher one replaces the last, so a nested
    // canvas gives way to the outermost.
    Canvas* found = nullptr;
    for (const Object* cur = &o; cur != nullptr; cur = cur->Parent()) {
        if (auto* c = cur->GetComponent<Canvas>()) {
            found = c;
            if (top != nullptr) *top = cur;
        }
    }
    return found;
}

/// The placement of `o`'s rectangle below `top`, the object of `canvas`, worked out from the
/// canvas down; none when an object on the way has no rectangle.
std::optional<UiPlacement> PlacementBelow(const Object& o, const Object& top, const Canvas& canvas)
{
    // Tested before any RectTransform is looked up: the canvas object takes its placement from the
    // canvas, not from anchors of its own.
    if (&o == &top) return ui::detail::RootPlacement(canvas);
    const Object* parent = o.Parent();
    if (parent == nullptr) return std::nullopt;
    // The parent comes first, because a child's size and axes are fractions and multiples of the
    // parent's. Nothing is stored, so each call costs one step per level.
    auto p = PlacementBelow(*parent, top, canvas);
    if (!p) return std::nullopt;
    const auto* rt = o.GetComponent<RectTransform>();
    if (rt == nullptr) return std::nullopt;
    return ui::detail::ChildPlacement(*p, *rt);
}

/// The placement of `o`'s rectangle, or none (see RectTransform::Placement).
std::optional<UiPlacement> PlacementOf(const Object& o)
{
    const Object* top = nullptr;
    Canvas* canvas = OutermostCanvas(o, &top);
    if (canvas == nullptr) return std::nullopt;
    // `top` was set together with `canvas`, so it is not null here.
    return PlacementBelow(o, *top, *canvas);
}

// Visits a parent before its children and hands each child the placement just worked out, which
// avoids climbing back to the canvas for every object.
void Walk(const Object& o, const UiPlacement& p, const std::function<void(Object&, const UiPlacement&)>& visit)
{
    visit(const_cast<Object&>(o), p);
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        Object* c = o.Child(i);
        // Skipping a child skips everything below it. The object the walk starts from is not
        // tested.
        if (c == nullptr || !c->ActiveInHierarchy() || c->IsDestroying()) continue;
        const auto* rt = c->GetComponent<RectTransform>();
        if (rt == nullptr) continue;
        Walk(*c, ui::detail::ChildPlacement(p, *rt), visit);
    }
}
}  // namespace

std::optional<Vec2> UiPlacement::ToLocal(Vec2 canvasPoint) const
{
    // The point is origin + axisX * x + axisY * y, solved here for x and y. The determinant is
    // zero when an axis has no length (a scale of 0) or both axes are parallel.
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    // Written as a negated "greater than" so that NaN is refused too.
    if (!(std::fabs(det) > 1e-12f)) return std::nullopt;
    const Vec2 d = canvasPoint - origin;
    // With axisX (2, 0), axisY (0, 4) and d (6, 8) the determinant is 8, x is 24 / 8 = 3 and y is
    // 16 / 8 = 2.
    return Vec2{(d.x * axisY.y - axisY.x * d.y) / det, (axisX.x * d.y - d.x * axisX.y) / det};
}

UiRect RectTransform::Rect() const
{
    if (auto p = Placement()) return p->rect;
    // With no placement there is no parent size for the anchors to act on, so sizeDelta alone is
    // the size. Pivot (0.5, 0.5) and sizeDelta (100, 40) give a minimum of (-50, -20).
    return {Mul(pivot, sizeDelta) * -1.0f, sizeDelta};
}

std::optional<UiPlacement> RectTransform::Placement() const { return PlacementOf(GetObject()); }

Canvas* RectTransform::GetCanvas() const { return OutermostCanvas(GetObject(), nullptr); }

std::optional<std::array<Vec2, 4>> RectTransform::ScreenCorners() const
{
    Canvas* canvas = GetCanvas();
    auto p = Placement();
    if (canvas == nullptr || !p) return std::nullopt;
    const Vec2 lo = p->rect.min, hi = p->rect.Max();
    // Goes around the rectangle from its minimum corner, along the low-x side first. Each corner
    // is converted by itself, because a rotated rectangle is not upright on screen.
    const Vec2 local[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) {
        auto s = canvas->CanvasToScreen(p->ToCanvas(local[i]));
        if (!s) return std::nullopt;
        out[static_cast<size_t>(i)] = *s;
    }
    return out;
}

std::optional<Vec2> RectTransform::ScreenPosition() const
{
    Canvas* canvas = GetCanvas();
    auto p = Placement();
    if (canvas == nullptr || !p) return std::nullopt;
    // The origin of a placement is the pivot, so this is the pivot's position and not the centre
    // of the rectangle.
    return canvas->CanvasToScreen(p->origin);
}

bool RectTransform::SetScreenPosition(Vec2 screen)
{
    Canvas* canvas = GetCanvas();
    Object* parent = GetObject().Parent();
    // The object of the outermost canvas is refused because its placement ignores
    // anchoredPosition.
    if (canvas == nullptr || &canvas->GetObject() == &GetObject() || parent == nullptr) return false;
    // The parent's placement is used, since anchoredPosition is measured in the parent's space,
    // before this object's own rotation and scale.
    auto pp = PlacementOf(*parent);
    auto c = canvas->ScreenToCanvas(screen);
    if (!pp || !c) return false;
    auto local = pp->ToLocal(*c);
    if (!local) return false;
    // Must stay the same formula as `reference` in ChildPlacement, which adds anchoredPosition to
    // it. Otherwise the pivot would not land on the requested point.
    const Vec2 reference = pp->rect.min + Mul(pp->rect.size, Lerp(anchorMin, anchorMax, pivot));
    anchoredPosition = *local - reference;
    return true;
}

void RectTransform::SetSize(Vec2 size)
{
    Vec2 parentSize;
    if (Object* parent = GetObject().Parent()) {
        if (auto pp = PlacementOf(*parent)) parentSize = pp->rect.size;
    }
    // Undoes the size formula of ChildPlacement. Under a parent 400 wide with anchors 0 and 1, a
    // wanted width of 300 gives a sizeDelta of -100.
    sizeDelta = size - Mul(anchorMax - anchorMin, parentSize);
}

void RectTransform::Check(FieldReader& r) const
{
    auto fail = [&r](const char* field, const std::string& what) {
        r.SetPath(r.Path() + "/" + field);
        r.Fail(what);
    };
    const std::pair<const char*, Vec2> anchors[] = {{"anchorMin", anchorMin}, {"anchorMax", anchorMax}};
    for (const auto& [name, a] : anchors) {
        // The range test is negated as a whole, so NaN fails it as well.
        if (!(a.x >= 0 && a.x <= 1 && a.y >= 0 && a.y <= 1))
            fail(name, "anchors are fractions of the parent, each from 0 to 1");
    }
    // Equal anchors pass: the rectangle then hangs from a point and sizeDelta is its whole size on
    // that axis.
    if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y)
        fail("anchorMax", "anchorMax must not be below anchorMin on either axis");
    const std::pair<const char*, Vec2> finite[] = {{"pivot", pivot}, {"anchoredPosition", anchoredPosition}, {"sizeDelta", sizeDelta}};
    for (const auto& [name, v] : finite) {
        if (!Finite(v)) fail(name, "expected finite numbers");
    }
}

namespace ui {

std::optional<Vec2> ScreenPointToLocal(const RectTransform& rect, Vec2 screen)
{
    Canvas* canvas = rect.GetCanvas();
    auto p = rect.Placement();
    if (canvas == nullptr || !p) return std::nullopt;
    auto c = canvas->ScreenToCanvas(screen);
    if (!c) return std::nullopt;
    // The result is relative to the pivot, which is (0, 0) in local space, and it may lie outside
    // the rectangle.
    return p->ToLocal(*c);
}

namespace detail {

UiPlacement ChildPlacement(const UiPlacement& parent, const RectTransform& child)
{
    const Object& o = child.GetObject();
    // Anchors 0.25 and 0.75 in a parent 400 wide, with a sizeDelta of 20, give 200 + 20 = 220.
    const Vec2 size = Mul(child.anchorMax - child.anchorMin, parent.rect.size) + child.sizeDelta;
    const Vec2 reference = parent.rect.min + Mul(parent.rect.size, Lerp(child.anchorMin, child.anchorMax, child.pivot));
    const Vec2 pivotInParent = reference + child.anchoredPosition;
    UiPlacement p;
    p.origin = parent.ToCanvas(pivotInParent);
    const float r = o.LocalRotation() * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    const Vec2 scale = o.LocalScale();
    // The child's rotated and scaled axes, expressed through the parent's. A rotation of 90
    // degrees with scale (2, 1) makes axisX twice the parent's axisY and axisY the parent's axisX
    // reversed. Scale lives in the axes only, so `rect` keeps its unscaled size.
    p.axisX = parent.axisX * (c * scale.x) + parent.axisY * (s * scale.x);
    p.axisY = parent.axisX * (-s * scale.y) + parent.axisY * (c * scale.y);
    // Placed so that the pivot falls on local (0, 0), the point that `origin` maps to.
    p.rect = {Mul(child.pivot, size) * -1.0f, size};
    return p;
}

void ForEachPlaced(const Canvas& canvas, const std::function<void(Object&, const UiPlacement&)>& visit)
{
    Walk(canvas.GetObject(), RootPlacement(canvas), visit);
}

}  // namespace detail
}  // namespace ui
}  // namespace uv
