#pragma once
// Inside the renderer: the per-world state of the render system and the texture cache shared by
// the render files. Not for game code; use render.h.
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/render/render.h"

struct SDL_Texture;

namespace uv {
class Tilemap;
}

namespace uv::render {

/// Per-world state: the enabled renderers and cameras and what the last frame used.
struct RenderState {
    /// Enabled sprite renderers in the order they were enabled (ties of sorting keep this order).
    std::vector<ComponentId> renderers;
    /// Enabled cameras.
    std::vector<ComponentId> cameras;
    long cameraSerial = 0;
    std::optional<View> lastView;
    /// Unknown sorting-layer names already warned about.
    std::set<std::string> warnedLayers;
};

/// The textures of one sheet on the attached renderer.
struct SheetTextures {
    SDL_Texture* normal = nullptr;
    /// Every opaque pixel white, alpha kept: the white material.
    SDL_Texture* white = nullptr;
    int w = 0;
    int h = 0;
};

/// Textures of a sheet for the attached renderer, made on first use; none (logged once per sheet)
/// when the sheet cannot be read or no renderer is attached.
const SheetTextures* Textures(const std::string& sheet);
/// Destroys every cached texture (the renderer is about to change).
void DropTextures();

/// 0..1 to 0..255, clamped.
unsigned char ColorChannel(float v);
/// Nearest whole reference pixel (halves up).
inline float SnapPixel(float v)
{
    return std::floor(v + 0.5f);
}
/// Draws one sprite renderer or one tile layer with the view; `screen` is the drawable area, for culling.
void DrawSprite(SDL_Renderer* renderer, const View& view, const SpriteRenderer& r, const PixelRect& screen);
void DrawTilemap(SDL_Renderer* renderer, const View& view, const Tilemap& map, const PixelRect& screen);

/// Index of a renderer's layer; an unknown name warns once per world and uses "Default".
int LayerIndexFor(RenderState& state, const std::string& layer);
/// Reads a sorting layers file's JSON (see SortingLayers); throws ContentError naming `file`.
std::vector<std::string> ParseSortingLayers(const Json& j, const std::string& file);

}  // namespace uv::render
