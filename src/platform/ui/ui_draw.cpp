// Drawing the canvases: every graphic of every canvas in sort order, images as coloured or
// textured triangles (SDL_RenderGeometry), labels through ui_text.cpp, each inside the renderer's
// clip rectangle of the masks above it, and the frame of the focused widget over its canvas.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/render_internal.h"
#include "platform/ui/ui.h"

namespace uv::ui::detail {
namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void DrawImage(SDL_Renderer* renderer, const Canvas& canvas, const Image& image, const UiPlacement& p)
{
    const Color color = image.DrawColor();
    if (color.a <= 0) return;
    std::vector<UiVertex> mesh;
    try {
        mesh = image.Mesh(p.rect);
    } catch (const ContentError& e) {
        static std::set<std::string> warned;
        if (warned.insert(e.what()).second) log::Error(std::string("image not drawn: ") + e.what());
        return;
    }
    if (mesh.empty()) return;
    auto s0 = canvas.CanvasToScreen(p.origin);
    auto sx = canvas.CanvasToScreen(p.origin + p.axisX);
    auto sy = canvas.CanvasToScreen(p.origin + p.axisY);
    if (!s0 || !sx || !sy) return;
    const Vec2 ax = *sx - *s0, ay = *sy - *s0;

    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    if (!image.sprite.sheet.empty()) {
        const render::SheetTextures* sheet = render::Textures(image.sprite.sheet);
        if (sheet == nullptr || sheet->w <= 0 || sheet->h <= 0) return;
        texture = sheet->normal;
        const Sprite& sp = image.sprite;
        const float w = static_cast<float>(sp.w > 0 ? sp.w : sheet->w);
        const float h = static_cast<float>(sp.w > 0 ? sp.h : sheet->h);
        u0 = static_cast<float>(sp.x) / static_cast<float>(sheet->w);
        v0 = static_cast<float>(sp.y) / static_cast<float>(sheet->h);
        du = w / static_cast<float>(sheet->w);
        dv = h / static_cast<float>(sheet->h);
    }
    const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    std::vector<SDL_Vertex> verts;
    verts.reserve(mesh.size());
    for (const UiVertex& v : mesh) {
        const Vec2 s = *s0 + ax * v.position.x + ay * v.position.y;
        // Sheets run from their top-left corner; the mesh's uv from the sprite's bottom-left.
        verts.push_back({{s.x, s.y}, c, {u0 + v.uv.x * du, v0 + (1 - v.uv.y) * dv}});
    }
    SDL_RenderGeometry(renderer, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

/// The clips of the objects on the path from the canvas root to the object being drawn, as the
/// drawing walk (parents before children) goes down and back up the tree.
class MaskStack {
public:
    /// The clip that the masks above `o` give it; call for every object in walk order.
    std::optional<UiRect> Enter(const Object& o)
    {
        while (!entries_.empty() && entries_.back().object != o.Parent()) entries_.pop_back();
        return entries_.empty() ? std::nullopt : entries_.back().forChildren;
    }
    /// Records what `o`'s children are clipped to: `clip` narrowed by `o`'s own mask, if any.
    void Push(const Object& o, std::optional<UiRect> clip, const std::optional<UiRect>& ownMask)
    {
        if (ownMask) clip = clip ? Intersect(*clip, *ownMask) : *ownMask;
        entries_.push_back({&o, clip});
    }

private:
    struct Entry {
        const Object* object;
        std::optional<UiRect> forChildren;
    };
    std::vector<Entry> entries_;
};

/// The renderer's clip rectangle for a clip in screen pixels, edges on the nearest pixel borders
/// (the pixels whose centres lie inside); none when nothing is left. SDL takes an empty rectangle
/// as no clipping at all, so an empty clip must skip drawing instead.
std::optional<SDL_Rect> PixelClip(const UiRect& clip)
{
    const int x0 = static_cast<int>(std::lround(clip.min.x)), y0 = static_cast<int>(std::lround(clip.min.y));
    const int x1 = static_cast<int>(std::lround(clip.Max().x)), y1 = static_cast<int>(std::lround(clip.Max().y));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

/// The bright frame around the focused widget: four bands along the edges of its rectangle as
/// drawn (turned with it), on top of its canvas.
void DrawFocusFrame(SDL_Renderer* renderer, const Canvas& canvas, const Selectable& focused)
{
    const auto* rt = focused.GetComponent<RectTransform>();
    const auto corners = rt != nullptr ? rt->ScreenCorners() : std::nullopt;
    if (!corners) return;
    const float width = std::max(2.0f, 4.0f * canvas.ScaleFactor());
    const SDL_Color c{255, 222, 64, 255};
    const auto& k = *corners;
    std::vector<SDL_Vertex> verts;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 a = k[i], b = k[(i + 1) % 4];
        const Vec2 prev = k[(i + 3) % 4];
        // Each band lies outside the edge a-b, pushed away from the opposite side.
        Vec2 out = a - prev;
        const float len = out.Length();
        if (len <= 0) return;
        out = out * (width / len);
        Vec2 along = b - a;
        const float edge = along.Length();
        if (edge <= 0) return;
        along = along * (width / edge);  // the bands overlap at the corners, closing the frame
        const Vec2 p[4] = {a - along, b + along, b + along + out, a - along + out};
        const int tri[6] = {0, 1, 2, 0, 2, 3};
        for (int t : tri) verts.push_back({{p[t].x, p[t].y}, c, {0, 0}});
    }
    SDL_RenderGeometry(renderer, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b)
{
    if (!a || !b) return !a && !b;
    return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}
}  // namespace

void DrawCanvases(World& world, SDL_Renderer* renderer)
{
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (Canvas* canvas : Canvases(world)) {
        if (!canvas->CanvasToScreen({0, 0})) continue;
        MaskStack masks;
        std::optional<SDL_Rect> applied;  // the renderer's clip (none: the whole screen)
        ForEachPlaced(*canvas, [&](Object& o, const UiPlacement& p) {
            const std::optional<UiRect> clip = masks.Enter(o);
            const auto* mask = o.GetComponent<Mask>();
            if (mask != nullptr && !mask->Enabled()) mask = nullptr;
            masks.Push(o, clip, mask != nullptr ? MaskScreenRect(*mask, *canvas, p) : std::nullopt);
            std::optional<SDL_Rect> pixels;
            if (clip) {
                pixels = PixelClip(*clip);
                if (!pixels) return;
            }
            if (!SameClip(pixels, applied)) {
                SDL_RenderSetClipRect(renderer, pixels ? &*pixels : nullptr);
                applied = pixels;
            }
            const Image* hidden = mask != nullptr && !mask->showMaskGraphic ? o.GetComponent<Image>() : nullptr;
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->Enabled() || g == hidden) continue;
                if (const auto* image = dynamic_cast<const Image*>(g)) DrawImage(renderer, *canvas, *image, p);
                else if (const auto* label = dynamic_cast<const Label*>(g)) DrawLabel(renderer, *canvas, *label, p);
            }
        });
        SDL_RenderSetClipRect(renderer, nullptr);
        if (const Selectable* focused = DrawnFocus(world, *canvas)) DrawFocusFrame(renderer, *canvas, *focused);
    }
    TrimTextCache();
}

}  // namespace uv::ui::detail
