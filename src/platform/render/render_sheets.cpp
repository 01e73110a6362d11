// PNG sheets: their sizes read from the header without a window, the pixels decoded with SDL_image
// from the content folder only for a texture, and the textures (normal and white) cached per
// renderer.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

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

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

/// The CRC-32 of PNG chunks (ISO 3309, as zlib computes it).
uint32_t Crc32(const unsigned char* data, size_t size)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

uint32_t BigEndian(const unsigned char* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

/// The size in a PNG's header chunk (IHDR, first after the signature: length, type, 13 bytes of
/// data, CRC). Throws ContentError naming the sheet, with the words the decoder's errors use.
PixelSize ReadPngSize(const std::string& sheet, const std::string& bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < sizeof kPngSignature || !std::equal(kPngSignature, kPngSignature + 8, b))
        throw ContentError(sheet, "", "not a PNG image");
    constexpr size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    if (bytes.size() < kHeaderEnd || BigEndian(b + 8) != 13 || std::string_view(bytes).substr(12, 4) != "IHDR")
        throw ContentError(sheet, "", "broken PNG (no header chunk)");
    if (Crc32(b + 12, 4 + 13) != BigEndian(b + 29)) throw ContentError(sheet, "", "broken PNG (the header's CRC does not match)");
    const uint32_t w = BigEndian(b + 16), h = BigEndian(b + 20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        throw ContentError(sheet, "", "broken PNG (a size of " + std::to_string(w) + "x" + std::to_string(h) + ")");
    return {static_cast<int>(w), static_cast<int>(h)};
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
    auto bytes = packaged::ReadText(sheet);
    if (!bytes) throw ContentError(sheet, "", "missing (no such content file)");
    const PixelSize size = ReadPngSize(sheet, *bytes);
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
