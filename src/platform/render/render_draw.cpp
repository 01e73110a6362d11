// Drawing one sprite renderer or one tile layer with SDL, snapped to the reference pixel grid.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/render/render_internal.h"
#include "platform/tilemap/tilemap.h"

namespace uv::render {
namespace {
// Tests a circle-like bound instead of the exact box. Callers pass the box's width plus height as
// reach, which exceeds its diagonal, so the result holds at any rotation about a pivot inside the
// box: 32 by 48 gives 80 against a diagonal of about 58. A box just outside may still be drawn.
bool OffScreen(Vec2 anchor, float reach, const PixelRect& screen)
{
    return anchor.x + reach < static_cast<float>(screen.x) ||
           anchor.x - reach > static_cast<float>(screen.x + screen.w) ||
           anchor.y + reach < static_cast<float>(screen.y) ||
           anchor.y - reach > static_cast<float>(screen.y + screen.h);
}

void Missing(SDL_Renderer* renderer, const SDL_FRect& dst)
{
    // An unreadable sheet shows as a magenta box where the picture should be (and is logged once).
    SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
    // The fill ignores the sprite's rotation, and the renderer's draw colour stays magenta
    // afterwards.
    SDL_RenderFillRectF(renderer, &dst);
}

/// SDL applies flips first and then turns clockwise; Tiled applies the diagonal flip (x and y
/// swapped) first, then horizontal, then vertical. The four diagonal cases as flip + quarter turns.
void TiledFlips(uint8_t flips, int& sdlFlip, double& angle)
{
    const bool h = (flips & kFlipHorizontal) != 0;
    const bool v = (flips & kFlipVertical) != 0;
    angle = 0;
    if ((flips & kFlipDiagonal) == 0) {
        sdlFlip = (h ? SDL_FLIP_HORIZONTAL : 0) | (v ? SDL_FLIP_VERTICAL : 0);
        return;
    }
    // Example for the diagonal flip alone: swapping x and y sends the top-right corner to the
    // bottom-left. The vertical flip takes it to the bottom-right, and the clockwise quarter turn
    // then brings it to the bottom-left.
    if (!h && !v)
        sdlFlip = SDL_FLIP_VERTICAL, angle = 90;
    else if (h && !v)
        sdlFlip = 0, angle = 90;
    else if (!h && v)
        sdlFlip = 0, angle = 270;
    else
        sdlFlip = SDL_FLIP_HORIZONTAL, angle = 90;
}
}  // namespace

unsigned char ColorChannel(float v)
{
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1 becomes 255.5, which
    // still truncates to 255.
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void DrawSprite(SDL_Renderer* renderer, const View& view, const SpriteRenderer& r, const PixelRect& screen)
{
    if (r.sprite.sheet.empty()) return;
    Vec2 size;
    try {
        size = r.DrawSize();
    } catch (const ContentError&) {
        size = {};  // the sheet is unreadable: Textures() logs it
    }
    // Looked up before the size test, because an unreadable whole-sheet sprite without its own
    // size has size zero and returns there; a later lookup would leave the failure unlogged.
    const SheetTextures* tex = Textures(r.sprite.sheet);
    const Object& o = r.GetObject();
    const Vec2 scale = o.LossyScale();
    const float s = static_cast<float>(view.scale);
    // Sizes are rounded in reference pixels and only then multiplied by the view's scale, so edges
    // stay on the grid. A width of 1.5 units at 16 pixels per unit is 24 reference pixels, or 72
    // screen pixels at scale 3. Anything under half a reference pixel rounds to 0 and is skipped.
    const float wRef = SnapPixel(std::fabs(size.x * scale.x) * view.pixelsPerUnit);
    const float hRef = SnapPixel(std::fabs(size.y * scale.y) * view.pixelsPerUnit);
    if (wRef <= 0 || hRef <= 0) return;
    // A negative scale mirrors, like a flip; the pivot stays on the object either way.
    const bool fx = r.flipX != (scale.x < 0);
    // The inequality works as an exclusive or: a flip and a negative scale on the same axis cancel
    // out.
    const bool fy = r.flipY != (scale.y < 0);
    const Vec2 p = view.WorldToScreen(o.Position());
    // SDL mirrors the picture inside dst, so the pivot must move to the mirrored side: 0.25
    // becomes 0.75 when flipped.
    const float px = fx ? 1 - r.sprite.pivot.x : r.sprite.pivot.x;
    // The pivot counts from the bottom but SDL from the top, so the unflipped case is the one that
    // subtracts; a vertical flip undoes it.
    const float pyFromTop = fy ? r.sprite.pivot.y : 1 - r.sprite.pivot.y;
    // Relative to dst's top-left corner, as SDL expects. Rounding keeps that corner on the grid: a
    // pivot of 0.5 on 15 reference pixels gives 8, not 7.5.
    SDL_FPoint centre{SnapPixel(px * wRef) * s, SnapPixel(pyFromTop * hRef) * s};
    SDL_FRect dst{p.x - centre.x, p.y - centre.y, wRef * s, hRef * s};
    if (OffScreen(p, dst.w + dst.h, screen)) return;
    if (tex == nullptr) return Missing(renderer, dst);
    const bool white = r.material == Material::White;
    SDL_Texture* t = white ? tex->white : tex->normal;
    const SDL_Rect src = r.sprite.w > 0 ? SDL_Rect{r.sprite.x, r.sprite.y, r.sprite.w, r.sprite.h}
                                        : SDL_Rect{0, 0, tex->w, tex->h};
    // Colour and alpha modulation stay on the cached texture, which other renderers share, so both
    // are set before each copy.
    if (white)
        SDL_SetTextureColorMod(t, 255, 255, 255);
    else
        SDL_SetTextureColorMod(t, ColorChannel(r.color.r), ColorChannel(r.color.g), ColorChannel(r.color.b));
    SDL_SetTextureAlphaMod(t, ColorChannel(r.color.a));
    const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
    // SDL's angle is in clockwise degrees, hence the minus sign for the object's rotation.
    SDL_RenderCopyExF(renderer, t, &src, &dst, -static_cast<double>(o.Rotation()), &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void DrawTilemap(SDL_Renderer* renderer, const View& view, const Tilemap& map, const PixelRect& screen)
{
    if (map.Width() <= 0 || map.Height() <= 0 || map.opacity <= 0) return;
    // The cells under the screen (with a margin for tiles taller or wider than their cell).
    const Vec2 corners[] = {
        view.ScreenToWorld({static_cast<float>(screen.x), static_cast<float>(screen.y)}),
        view.ScreenToWorld({static_cast<float>(screen.x + screen.w), static_cast<float>(screen.y)}),
        view.ScreenToWorld({static_cast<float>(screen.x), static_cast<float>(screen.y + screen.h)}),
        view.ScreenToWorld(
            {static_cast<float>(screen.x + screen.w), static_cast<float>(screen.y + screen.h)})};
    // The box is grown over the four corners because the top of the screen is the higher world y,
    // and a turned map could put the extreme cells at any corner.
    Cell lo = map.WorldToCell(corners[0]), hi = lo;
    for (const Vec2& c : corners) {
        Cell cell = map.WorldToCell(c);
        lo = {std::min(lo.x, cell.x), std::min(lo.y, cell.y)};
        hi = {std::max(hi.x, cell.x), std::max(hi.y, cell.y)};
    }
    constexpr int kMargin = 2;
    // Clamping also handles a map outside the view: with width 10 and lo.x 20, x0 is 18 and x1 is
    // 9, so the loop does not run.
    const int x0 = std::max(0, lo.x - kMargin), x1 = std::min(map.Width() - 1, hi.x + kMargin);
    const int y0 = std::max(0, lo.y - kMargin), y1 = std::min(map.Height() - 1, hi.y + kMargin);

    const Vec2 scale = map.GetObject().LossyScale();
    const float s = static_cast<float>(view.scale);
    const Uint8 alpha = ColorChannel(map.opacity);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Cell cell{x, y};
            const Tile tile = map.GetTile(cell);
            if (!tile) continue;
            const std::optional<Sprite> sprite = map.TileSprite(cell);
            // Written as a negated comparison so that NaN is rejected along with zero and
            // negatives before the divisions below.
            if (!sprite || sprite->sheet.empty() || !(sprite->pixelsPerUnit > 0)) continue;
            const float wRef =
                SnapPixel(std::fabs(static_cast<float>(sprite->w) / sprite->pixelsPerUnit * scale.x) *
                          view.pixelsPerUnit);
            const float hRef =
                SnapPixel(std::fabs(static_cast<float>(sprite->h) / sprite->pixelsPerUnit * scale.y) *
                          view.pixelsPerUnit);
            if (wRef <= 0 || hRef <= 0) continue;
            // Tiles stand on the bottom-left corner of their cell, as Tiled draws them.
            const Vec2 p = view.WorldToScreen(map.CellToWorld(cell));
            // The anchor is the bottom-left corner and screen y grows downwards, so the top edge
            // lies one height above it: p.y 300 with 24 reference pixels at scale 3 gives 228.
            SDL_FRect dst{p.x, p.y - hRef * s, wRef * s, hRef * s};
            if (OffScreen(p, dst.w + dst.h, screen)) continue;
            const SheetTextures* tex = Textures(sprite->sheet);
            if (tex == nullptr) {
                Missing(renderer, dst);
                continue;
            }
            int flip = 0;
            double angle = 0;
            TiledFlips(tile.flips, flip, angle);
            const SDL_Rect src{sprite->x, sprite->y, sprite->w, sprite->h};
            // Clears a tint that a sprite drawn from the same sheet may have left on the shared
            // texture.
            SDL_SetTextureColorMod(tex->normal, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex->normal, alpha);
            // A null centre makes SDL turn the tile about the middle of dst, so a square tile
            // stays in its place.
            SDL_RenderCopyExF(renderer, tex->normal, &src, &dst, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
    }
}

}  // namespace uv::render
