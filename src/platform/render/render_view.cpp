// The pixel-perfect view: whole-number scaling of the reference resolution, centred in the window,
// with positions snapped to the reference pixel grid.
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

Vec2 View::WorldToScreen(Vec2 world) const
{
    const int refW = viewport.w / scale;
    const int refH = viewport.h / scale;
    const float ox = static_cast<float>(viewport.x + (refW / 2) * scale);
    const float oy = static_cast<float>(viewport.y + (refH / 2) * scale);
    const float dx = Snap(world.x * pixelsPerUnit) - Snap(center.x * pixelsPerUnit);
    const float dy = Snap(world.y * pixelsPerUnit) - Snap(center.y * pixelsPerUnit);
    return {ox + dx * static_cast<float>(scale), oy - dy * static_cast<float>(scale)};
}

Vec2 View::ScreenToWorld(Vec2 screen) const
{
    const int refW = viewport.w / scale;
    const int refH = viewport.h / scale;
    const float ox = static_cast<float>(viewport.x + (refW / 2) * scale);
    const float oy = static_cast<float>(viewport.y + (refH / 2) * scale);
    const float unit = pixelsPerUnit * static_cast<float>(scale);
    return {center.x + (screen.x - ox) / unit, center.y - (screen.y - oy) / unit};
}

namespace render {

View ComputeView(const Camera& camera, Vec2 center, PixelSize screen)
{
    View v;
    v.pixelsPerUnit = camera.pixelsPerUnit > 0 ? camera.pixelsPerUnit : 1;
    const int refW = std::max(1, camera.referenceWidth);
    const int refH = std::max(1, camera.referenceHeight);
    v.scale = std::max(1, std::min(screen.w / refW, screen.h / refH));
    v.viewport = {(screen.w - refW * v.scale) / 2, (screen.h - refH * v.scale) / 2, refW * v.scale,
                  refH * v.scale};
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
