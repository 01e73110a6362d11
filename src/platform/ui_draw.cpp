// Drawing the canvases: every graphic of every canvas in sort order, images as coloured or
// textured triangles (SDL_RenderGeometry), labels through ui_text.cpp.
#include <SDL.h>

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/render_internal.h"
#include "platform/ui.h"

namespace uv::ui::detail {
namespace {
// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void DrawImage(SDL_Renderer* renderer, const Canvas& canvas, const Image& image, const UiPlacement& p)
{
    const Color color = image.DrawColor();
    if (color.a <= 0) return;
    std::vector<UiVertex> mesh;
    // An image with bad content is left out and the rest of the canvas still draws. Each distinct
    // message is logged once, not every frame.
    try {
        mesh = image.Mesh(p.rect);
    } catch (const ContentError& e) {
        static std::set<std::string> warned;
        if (warned.insert(e.what()).second) log::Error(std::string("image not drawn: ") + e.what());
        return;
    }
    if (mesh.empty()) return;
    // The origin and one unit along each axis give the mapping from local space to the screen,
    // rotation and scale included.
    auto s0 = canvas.CanvasToScreen(p.origin);
    auto sx = canvas.CanvasToScreen(p.origin + p.axisX);
    auto sy = canvas.CanvasToScreen(p.origin + p.axisY);
    if (!s0 || !sx || !sy) return;
    const Vec2 ax = *sx - *s0, ay = *sy - *s0;

    // Stays null for an image without a sheet, which then draws in its plain vertex colours.
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    if (!image.sprite.sheet.empty()) {
        const render::SheetTextures* sheet = render::Textures(image.sprite.sheet);
        if (sheet == nullptr || sheet->w <= 0 || sheet->h <= 0) return;
        texture = sheet->normal;
        const Sprite& sp = image.sprite;
        // A sprite width of 0 selects the full sheet size, and `sp.w` decides this for the height
        // as well.
        const float w = static_cast<float>(sp.w > 0 ? sp.w : sheet->w);
        const float h = static_cast<float>(sp.w > 0 ? sp.h : sheet->h);
        // Converts pixels to fractions of the sheet. With a sheet 256 wide, x = 64 and w = 32 give
        // u0 = 0.25 and du = 0.125, so a mesh u of 0.5 lands on 0.3125.
        u0 = static_cast<float>(sp.x) / static_cast<float>(sheet->w);
        v0 = static_cast<float>(sp.y) / static_cast<float>(sheet->h);
        du = w / static_cast<float>(sheet->w);
        dv = h / static_cast<float>(sheet->h);
    }
    // Passed with each vertex, where it multiplies the texture, so one sheet can serve images of
    // different colours.
    const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    std::vector<SDL_Vertex> verts;
    verts.reserve(mesh.size());
    for (const UiVertex& v : mesh) {
        const Vec2 s = *s0 + ax * v.position.x + ay * v.position.y;
        // Sheets run from their top-left corner; the mesh's uv from the sprite's bottom-left.
        verts.push_back({{s.x, s.y}, c, {u0 + v.uv.x * du, v0 + (1 - v.uv.y) * dv}});
    }
    // Without an index list SDL takes the vertices three at a time, so the mesh has to list every
    // triangle in full.
    SDL_RenderGeometry(renderer, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}
}  // namespace

void DrawCanvases(World& world, SDL_Renderer* renderer)
{
    // Removes any clip rectangle left from earlier drawing, which would cut off the interface.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (Canvas* canvas : Canvases(world)) {
        // A canvas that cannot map a point to the screen has nowhere to draw, so its objects are
        // not walked at all.
        if (!canvas->CanvasToScreen({0, 0})) continue;
        // Objects arrive parents first and siblings in order, so later ones paint over earlier
        // ones.
        ForEachPlaced(*canvas, [&](Object& o, const UiPlacement& p) {
            for (Graphic* g : o.GetComponents<Graphic>()) {
                // Skips only this graphic. Others on the object, and its children, still draw.
                if (!g->Enabled()) continue;
                if (const auto* image = dynamic_cast<const Image*>(g)) DrawImage(renderer, *canvas, *image, p);
                else if (const auto* label = dynamic_cast<const Label*>(g)) DrawLabel(renderer, *canvas, *label, p);
            }
        });
    }
    // Comes after all canvases, because drawing uses references into the caches that trimming may
    // erase. It also advances the frame count their ages are measured by.
    TrimTextCache();
}

}  // namespace uv::ui::detail
