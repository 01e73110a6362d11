// PNG sheets: decoded with SDL_image from the content folder, their sizes known without a window,
// and their textures (normal and white) cached per renderer.
#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <memory>

#include "platform/content/content_error.h"
#include "platform/content/packaged.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/render/render_internal.h"

namespace uv::render {
namespace {
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

/// Key of a sheet in the size cache: the content folder and the path, so that another folder reads anew.
std::string KeyOf(const std::string& sheet)
{
    return packaged::Root().string() + '\n' + sheet;
}

/// Decodes a sheet as 32-bit RGBA. Throws ContentError naming the sheet.
SurfacePtr Decode(const std::string& sheet)
{
    auto bytes = packaged::ReadText(sheet);
    if (!bytes) throw ContentError(sheet, "", "missing (no such content file)");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (rw == nullptr) throw ContentError(sheet, "", std::string("cannot be read (") + SDL_GetError() + ")");
    if (IMG_isPNG(rw) == 0) {
        SDL_RWclose(rw);
        throw ContentError(sheet, "", "not a PNG image");
    }
    SurfacePtr decoded(IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    if (!decoded) throw ContentError(sheet, "", std::string("broken PNG (") + IMG_GetError() + ")");
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw ContentError(sheet, "", std::string("cannot be converted (") + SDL_GetError() + ")");
    return rgba;
}

struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

struct CachedSheet {
    std::unique_ptr<SDL_Texture, TextureFree> normal;
    std::unique_ptr<SDL_Texture, TextureFree> white;
    SheetTextures view;
    bool failed = false;
};

/// Textures by content path of the sheet, for one content folder (drawing looks them up per sprite,
/// so the key stays cheap).
struct TextureCacheState {
    std::string root;
    std::map<std::string, CachedSheet, std::less<>> sheets;
};

TextureCacheState& TextureCache()
{
    static TextureCacheState cache;
    return cache;
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface)
{
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (t == nullptr) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

/// Every pixel's colour becomes white; its alpha stays (the silhouette of the white material).
void Whiten(SDL_Surface* s)
{
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto* rows = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        Uint8* p = rows + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) p[0] = p[1] = p[2] = 255;  // RGBA32: R, G, B, A bytes
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}
}  // namespace

PixelSize SheetSize(const std::string& sheet)
{
    static std::map<std::string, PixelSize> sizes;
    const std::string key = KeyOf(sheet);
    if (auto it = sizes.find(key); it != sizes.end()) return it->second;
    SurfacePtr s = Decode(sheet);
    PixelSize size{s->w, s->h};
    sizes.emplace(key, size);
    return size;
}

const SheetTextures* Textures(const std::string& sheet)
{
    SDL_Renderer* renderer = NativeRenderer();
    if (renderer == nullptr || sheet.empty()) return nullptr;
    auto& cache = TextureCache();
    if (cache.root != packaged::Root().native()) {
        cache.sheets.clear();
        cache.root = packaged::Root().native();
    }
    if (auto it = cache.sheets.find(sheet); it != cache.sheets.end())
        return it->second.failed ? nullptr : &it->second.view;
    CachedSheet& entry = cache.sheets[sheet];
    try {
        SurfacePtr s = Decode(sheet);
        entry.normal.reset(MakeTexture(renderer, s.get()));
        Whiten(s.get());
        entry.white.reset(MakeTexture(renderer, s.get()));
        if (!entry.normal || !entry.white)
            throw ContentError(sheet, "", std::string("no texture could be made (") + SDL_GetError() + ")");
        entry.view = {entry.normal.get(), entry.white.get(), s->w, s->h};
    } catch (const ContentError& e) {
        entry.failed = true;
        entry.normal.reset();
        entry.white.reset();
        log::Error(std::string("sprite sheet not drawn: ") + e.what());
        return nullptr;
    }
    return &entry.view;
}

void DropTextures()
{
    TextureCache().sheets.clear();
}

}  // namespace uv::render
