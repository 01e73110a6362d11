// Graphics and images: the colour drawn, and the triangles of simple, filled (horizontal,
// vertical, radial) and aspect-preserving images.
#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace uv {
// Turns an image's settings into a flat list of vertices, three to a triangle, with texture
// coordinates running from 0 to 1 across the drawn rectangle. Mesh first shrinks the rectangle to
// the sprite's aspect, then emits a full quad, a cut quad or a fan around the centre. Partial
// fills are worked out in a unit square with y up and mapped to the rectangle last, so position
// and texture stay in step. Mesh clamps the fill amount again, so it does not rely on
// SetFillAmount or Check having run.
UV_REGISTER_COMPONENT(Image);

namespace {
void Quad(std::vector<UiVertex>& out, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi)
{
    // The corners run from lo along x first, and both triangles share the diagonal a-c.
    const UiVertex a{lo, uvLo}, b{{hi.x, lo.y}, {uvHi.x, uvLo.y}}, c{hi, uvHi}, d{{lo.x, hi.y}, {uvLo.x, uvHi.y}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

/// Direction from the centre, in the unit square, where a radial sweep starts.
float StartAngle(FillOrigin origin)
{
    // Angles grow counter-clockwise from the right-hand side; Bottom and values outside the enum
    // both end at 270.
    switch (origin) {
        case FillOrigin::Right: return 0;
        case FillOrigin::Top: return 90;
        case FillOrigin::Left: return 180;
        case FillOrigin::Bottom: break;
    }
    return 270;
}

/// Where a ray from the square's centre (0.5, 0.5) at `degrees` leaves the unit square.
Vec2 SquareEdge(float degrees)
{
    const float r = degrees * kDegToRad;
    const Vec2 d{std::cos(r), std::sin(r)};
    // Distance along the ray to the left or right side; a nearly vertical ray never meets one, so
    // 1e9 lets the other axis win. At 90 degrees ty is 0.5 and the result is (0.5, 1).
    const float tx = std::fabs(d.x) > 1e-6f ? 0.5f / std::fabs(d.x) : 1e9f;
    const float ty = std::fabs(d.y) > 1e-6f ? 0.5f / std::fabs(d.y) : 1e9f;
    const float t = std::min(tx, ty);
    return {std::clamp(0.5f + d.x * t, 0.0f, 1.0f), std::clamp(0.5f + d.y * t, 0.0f, 1.0f)};
}

/// The part of the unit square swept from `start` by `amount` of a turn, as a triangle fan of
/// unit-square points around the centre.
std::vector<Vec2> RadialFan(float start, float amount, bool clockwise)
{
    const float sweep = amount * 360.0f;
    const float sign = clockwise ? -1.0f : 1.0f;
    std::vector<std::pair<float, Vec2>> points;  // (swept degrees, point)
    points.push_back({0.0f, SquareEdge(start)});
    const Vec2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    const float cornerAngles[4] = {45, 135, 225, 315};
    for (int i = 0; i < 4; ++i) {
        // Degrees swept before this corner is reached; adding 720 keeps fmod's input positive.
        // Clockwise from 90, the corner at 45 gives 765, so 45.
        float s = std::fmod(sign * (cornerAngles[i] - start) + 720.0f, 360.0f);
        // Corners inside the sweep must become points, or the fan's straight edges would cut them
        // off. The margin drops a corner that coincides with either end and would add an empty
        // triangle.
        if (s > 1e-4f && s < sweep - 1e-4f) points.push_back({s, corners[i]});
    }
    points.push_back({sweep, SquareEdge(start + sign * sweep)});
    // The corners are listed from 45 degrees, not from the start. A clockwise quarter from the top
    // sorts to (0.5, 1), (1, 1), (1, 0.5).
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> fan;
    for (const auto& p : points) fan.push_back(p.second);
    return fan;
}
}  // namespace

Color Graphic::DrawColor() const
{
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

void Image::operations(Operations<Image>& ops) { ops.Add("SetFillAmount", &Image::SetFillAmount); }

// NaN is tested first because clamp would pass it through.
void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

std::vector<UiVertex> Image::Mesh(const UiRect& rect) const
{
    std::vector<UiVertex> out;
    UiRect r = rect;
    if (preserveAspect && !sprite.sheet.empty() && r.size.x > 0 && r.size.y > 0) {
        PixelSize px{sprite.w, sprite.h};
        // A sprite width of 0 means the whole sheet, so its size supplies the aspect.
        if (sprite.w == 0) px = render::SheetSize(sprite.sheet);
        if (px.w > 0 && px.h > 0) {
            const float aspect = static_cast<float>(px.w) / static_cast<float>(px.h);
            // The local origin's place in the rectangle as a fraction; shrinking around it keeps
            // that fraction. A 200 by 100 rectangle from (-100, -50) with a square sprite becomes
            // 100 wide from x -50.
            const Vec2 pivotFrac{-r.min.x / r.size.x, -r.min.y / r.size.y};
            if (r.size.x / r.size.y > aspect) {
                const float w = r.size.y * aspect;
                r.min.x += (r.size.x - w) * pivotFrac.x;
                r.size.x = w;
            } else {
                const float h = r.size.x / aspect;
                r.min.y += (r.size.y - h) * pivotFrac.y;
                r.size.y = h;
            }
        }
    }
    auto at = [&r](Vec2 uv) { return UiVertex{{r.min.x + uv.x * r.size.x, r.min.y + uv.y * r.size.y}, uv}; };
    const float f = type == ImageType::Filled ? (std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f)) : 1.0f;
    if (f <= 0) return out;
    // Below here only filled images with an amount strictly between 0 and 1 remain.
    if (type == ImageType::Simple || f >= 1) {
        Quad(out, r.min, r.Max(), {0, 0}, {1, 1});
        return out;
    }
    Vec2 lo{0, 0}, hi{1, 1};
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // The texture is cropped, not squeezed: 0.25 from the right leaves x from 0.75 to 1 in
            // both position and texture.
            if (fillOrigin == FillOrigin::Right) lo.x = 1 - f;
            else hi.x = f;
            break;
        case FillMethod::Vertical:
            if (fillOrigin == FillOrigin::Top) lo.y = 1 - f;
            else hi.y = f;
            break;
        case FillMethod::Radial360: {
            const std::vector<Vec2> fan = RadialFan(StartAngle(fillOrigin), f, fillClockwise);
            for (size_t i = 0; i + 1 < fan.size(); ++i) out.insert(out.end(), {at({0.5f, 0.5f}), at(fan[i]), at(fan[i + 1])});
            return out;
        }
    }
    Quad(out, at(lo).position, at(hi).position, lo, hi);
    return out;
}

std::vector<UiVertex> Image::Mesh() const
{
    const RectTransform* rt = Rect();
    return rt != nullptr ? Mesh(rt->Rect()) : std::vector<UiVertex>{};
}

void Image::Check(FieldReader& r) const
{
    auto fail = [&r](const char* field, const std::string& what) {
        r.SetPath(r.Path() + "/" + field);
        r.Fail(what);
    };
    // Written as a negated range so that NaN fails too.
    if (!(fillAmount >= 0 && fillAmount <= 1)) fail("fillAmount", "expected a fill amount from 0 to 1");
    const bool horizontal = fillOrigin == FillOrigin::Left || fillOrigin == FillOrigin::Right;
    if (fillMethod == FillMethod::Horizontal && !horizontal) fail("fillOrigin", "a Horizontal fill starts at \"Left\" or \"Right\"");
    if (fillMethod == FillMethod::Vertical && horizontal) fail("fillOrigin", "a Vertical fill starts at \"Bottom\" or \"Top\"");
}

}  // namespace uv
