// The pixel-perfect view: the whole window, each reference pixel a square of a whole number of
// screen pixels, with positions snapped to the reference pixel grid.
#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/render/render_internal.h"

namespace uv {
namespace {
/// Nearest reference pixel; halves go up on both sides of 0, so that nothing jumps at the origin.
float Snap(float pixels)
{
    return render::SnapPixel(pixels);
}
}  // namespace

Vec2 View::Origin() const
{
    return {static_cast<float>(viewport.x + viewport.w / 2), static_cast<float>(viewport.y + viewport.h / 2)};
}

Vec2 View::VisibleReference() const
{
    const float s = static_cast<float>(std::max(1, scale));
    return {static_cast<float>(viewport.w) / s, static_cast<float>(viewport.h) / s};
}

Vec2 View::VisibleWorld() const
{
    const Vec2 ref = VisibleReference();
    return {ref.x / pixelsPerUnit, ref.y / pixelsPerUnit};
}

Vec2 View::WorldToScreen(Vec2 world) const
{
    const Vec2 o = Origin();
    const float dx = Snap(world.x * pixelsPerUnit) - Snap(center.x * pixelsPerUnit);
    const float dy = Snap(world.y * pixelsPerUnit) - Snap(center.y * pixelsPerUnit);
    return {o.x + dx * static_cast<float>(scale), o.y - dy * static_cast<float>(scale)};
}

Vec2 View::ScreenToWorld(Vec2 screen) const
{
    const Vec2 o = Origin();
    const float unit = pixelsPerUnit * static_cast<float>(scale);
    return {center.x + (screen.x - o.x) / unit, center.y - (screen.y - o.y) / unit};
}

namespace render {

View ComputeView(const Camera& camera, Vec2 center, PixelSize screen)
{
    View v;
    v.pixelsPerUnit = camera.pixelsPerUnit > 0 ? camera.pixelsPerUnit : 1;
    const int refW = std::max(1, camera.referenceWidth);
    const int refH = std::max(1, camera.referenceHeight);
    // The largest whole scale at which the reference area fits; the rest of the window shows more
    // of the world around it.
    v.scale = std::max(1, std::min(screen.w / refW, screen.h / refH));
    v.viewport = {0, 0, std::max(0, screen.w), std::max(0, screen.h)};
    v.center = {Snap(center.x * v.pixelsPerUnit) / v.pixelsPerUnit,
                Snap(center.y * v.pixelsPerUnit) / v.pixelsPerUnit};
    return v;
}

std::optional<View> MainView()
{
    Camera* cam = Camera::Main();
    if (cam == nullptr) return std::nullopt;
    return ComputeView(*cam, cam->GetObject().Position(), ScreenSize());
}

std::optional<View> LastView()
{
    World* world = World::CurrentOrNull();
    const auto* state = world != nullptr ? world->FindService<RenderState>() : nullptr;
    return state != nullptr ? state->lastView : std::nullopt;
}

}  // namespace render
}  // namespace uv
