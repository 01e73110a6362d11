// Masks: the visible part of a mask's image on screen, the overlap of the masks above an object
// and the pointer test against it. ui_draw.cpp applies the same rectangles while drawing.
#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace uv {
UV_REGISTER_COMPONENT(Mask);

namespace {
/// The part of `rect` (the mask's local space) that its image shows.
UiRect LocalVisible(const Mask& mask, const UiRect& rect)
{
    const auto* image = mask.GetComponent<Image>();
    if (image == nullptr || image->type != ImageType::Filled) return rect;
    const float f = std::isnan(image->fillAmount) ? 0.0f : std::clamp(image->fillAmount, 0.0f, 1.0f);
    UiRect r = rect;
    switch (image->fillMethod) {
        case FillMethod::Horizontal:
            if (image->fillOrigin == FillOrigin::Right) r.min.x += r.size.x * (1 - f);
            r.size.x *= f;
            break;
        case FillMethod::Vertical:
            if (image->fillOrigin == FillOrigin::Top) r.min.y += r.size.y * (1 - f);
            r.size.y *= f;
            break;
        case FillMethod::Radial360: break;  // a sweep is not a rectangle: the whole one shows
    }
    return r;
}
}  // namespace

std::optional<UiRect> Mask::ScreenRect() const
{
    const auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return std::nullopt;
    const Canvas* canvas = rt->GetCanvas();
    auto placement = rt->Placement();
    if (canvas == nullptr || !placement) return std::nullopt;
    return ui::detail::MaskScreenRect(*this, *canvas, *placement);
}

namespace ui {

std::optional<UiRect> MaskClip(const Object& object)
{
    std::optional<UiRect> clip;
    for (const Object* cur = object.Parent(); cur != nullptr; cur = cur->Parent()) {
        const auto* mask = cur->GetComponent<Mask>();
        if (mask == nullptr || !mask->Enabled()) continue;
        auto visible = mask->ScreenRect();
        if (!visible) continue;  // not in a canvas: nothing below it is drawn either
        clip = clip ? detail::Intersect(*clip, *visible) : *visible;
    }
    return clip;
}

bool PassesMasks(const Object& object, Vec2 screen)
{
    const auto clip = MaskClip(object);
    return !clip || (clip->size.x > 0 && clip->size.y > 0 && clip->Contains(screen));
}

namespace detail {

std::optional<UiRect> MaskScreenRect(const Mask& mask, const Canvas& canvas, const UiPlacement& placement)
{
    const UiRect local = LocalVisible(mask, placement.rect);
    const Vec2 lo = local.min, hi = local.Max();
    const Vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    Vec2 least{INFINITY, INFINITY}, most{-INFINITY, -INFINITY};
    for (const Vec2& corner : corners) {
        auto s = canvas.CanvasToScreen(placement.ToCanvas(corner));
        if (!s) return std::nullopt;
        least = {std::min(least.x, s->x), std::min(least.y, s->y)};
        most = {std::max(most.x, s->x), std::max(most.y, s->y)};
    }
    return UiRect{least, most - least};
}

UiRect Intersect(const UiRect& a, const UiRect& b)
{
    const Vec2 lo{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)};
    const Vec2 hi{std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)};
    return {lo, {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
}

}  // namespace detail
}  // namespace ui
}  // namespace uv
