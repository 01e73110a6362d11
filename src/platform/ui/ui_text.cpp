// Drawing labels with SDL_ttf: fonts from the content folder opened once per pixel size, the
// lines of a text laid out once (greedy breaks at spaces), and one texture per shown line, cached
// by text, pixel size, font and colour and dropped after a few seconds unused.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/content/packaged.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"

namespace uv::ui::detail {
namespace {
/// Frames an unused texture or layout is kept.
constexpr long kKeepFrames = 180;
/// Largest pixel size a label is drawn at (larger sizes are drawn at this one, scaled).
constexpr int kMaxPixelSize = 256;

// Advanced once per TrimTextCache call. Cache entries store this number plus one, which leaves 0
// to mean a new entry.
long g_frame = 0;

// Clamps before converting, since a float outside the range of Uint8 has no defined result. Adding
// 0.5 rounds to nearest: 0.5 becomes 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Owns its open fonts and closes them when destroyed. Copying is disabled because two copies would
// close the same fonts.
struct FontFile {
    FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile()
    {
        // The body of a destructor runs before the members go, so `bytes` still exists while the
        // fonts close.
        for (auto& [pixels, font] : sizes) TTF_CloseFont(font);
    }
    std::string bytes;  // the font reads its file from here while open
    std::map<int, TTF_Font*> sizes;
    bool failed = false;
};

/// The font of a content file at a pixel size, or none (logged once per file).
TTF_Font* FontAt(const std::string& file, int pixels)
{
    // Map nodes do not move when others are added, so the bytes an open font reads from stay in
    // place.
    static std::map<std::string, FontFile> fonts;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        static bool warned = false;
        if (!warned) log::Error(std::string("text not drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
        warned = true;
        return nullptr;
    }
    auto full = packaged::Resolve(file);
    // Keyed by the resolved path, so names that lead to the same file share its bytes and sizes.
    // An unresolved name is its own key, which lets its failure be remembered too.
    const std::string key = full ? full->string() : file;
    FontFile& f = fonts[key];
    // A failure counts for the file at every size and is not tried again, which also keeps the log
    // to one message.
    if (f.failed) return nullptr;
    if (auto it = f.sizes.find(pixels); it != f.sizes.end()) return it->second;
    // The first size reads the file and later sizes reuse the bytes.
    if (f.bytes.empty()) {
        auto bytes = packaged::ReadText(file);
        if (!bytes || bytes->empty()) {
            log::Error("text not drawn: " + file + ": missing font file");
            f.failed = true;
            return nullptr;
        }
        f.bytes = std::move(*bytes);
    }
    // SDL reads straight from this memory without copying it, so `bytes` must not change while any
    // size is open.
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()));
    // The 1 hands `rw` over to SDL_ttf, which closes it with the font, so it is not freed here.
    TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (font == nullptr) {
        log::Error("text not drawn: " + file + ": not a usable TrueType font (" + TTF_GetError() + ")");
        f.failed = true;
        return nullptr;
    }
    f.sizes[pixels] = font;
    return font;
}

// A half-open byte range for cutting the text, alongside character counts for partly shown labels.
// The two differ as soon as a character takes more than one byte.
struct Line {
    size_t begin = 0;  // bytes of the text
    size_t end = 0;
    int firstChar = 0;  // index of its first character in the whole text
    int chars = 0;
    int width = 0;  // pixels
};

// `used` is 0 until the lines have been worked out (see LinesOf).
struct Layout {
    std::vector<Line> lines;
    long used = 0;
};

int Measure(TTF_Font* font, const std::string& text, size_t begin, size_t end)
{
    if (end <= begin) return 0;
    int w = 0, h = 0;
    // Measures the whole piece rather than adding up characters, so kerning is included. The copy
    // supplies the terminating zero that SDL_ttf needs.
    TTF_SizeUTF8(font, text.substr(begin, end - begin).c_str(), &w, &h);
    return w;
}

/// Breaks the text into lines at "\n" and, when `wrapWidth` > 0, at the last space that keeps a
/// line inside it (a word longer than the width stays whole). A space where a line breaks belongs
/// to no line but still counts as a character.
std::vector<Line> Break(TTF_Font* font, const std::string& text, int wrapWidth)
{
    // With room for two letters, "ab cd" gives bytes 0 to 2 with first character 0, and bytes 3 to
    // 5 with first character 3. Character 2, the space, is in neither line.
    std::vector<Line> lines;
    int charIndex = 0;
    size_t start = 0;
    while (true) {
        const size_t stop = text.find('\n', start);
        // Every paragraph yields at least one line, so an empty one keeps its height and a
        // trailing "\n" adds an empty last line.
        const size_t paraEnd = stop == std::string::npos ? text.size() : stop;
        size_t lineStart = start;
        int lineFirst = charIndex;
        // Starts anew in each paragraph, because a line cannot break at a space before the last
        // "\n".
        size_t lastSpace = std::string::npos;
        int lastSpaceChar = 0;
        auto breakAtLastSpace = [&] {
            lines.push_back({lineStart, lastSpace, lineFirst, lastSpaceChar - lineFirst, 0});
            lineStart = lastSpace + 1;
            lineFirst = lastSpaceChar + 1;
        };
        int ci = charIndex;
        // `i` counts bytes and `ci` characters. They must advance together, or firstChar would be
        // wrong after the first multi-byte character.
        for (size_t i = start; i < paraEnd; i += Utf8SequenceLength(text, i), ++ci) {
            if (text[i] != ' ') continue;
            // Reaching a space means a word has just ended. If the line is too wide with that
            // word, it breaks at the space before it, and only then does this space become the
            // next candidate.
            if (wrapWidth > 0 && lastSpace != std::string::npos && Measure(font, text, lineStart, i) > wrapWidth)
                breakAtLastSpace();
            lastSpace = i;
            lastSpaceChar = ci;
        }
        // The last word has no space after it, so the loop has not yet tested the line that
        // includes it.
        if (wrapWidth > 0 && lastSpace != std::string::npos && lastSpace >= lineStart &&
            Measure(font, text, lineStart, paraEnd) > wrapWidth)
            breakAtLastSpace();
        lines.push_back({lineStart, paraEnd, lineFirst, ci - lineFirst, 0});
        if (stop == std::string::npos) break;
        charIndex = ci + 1;  // the line break counts as a character
        start = stop + 1;
    }
    // Measured at the end, when the break points are final. The wrapping tests above measured
    // candidates only.
    for (Line& l : lines) l.width = Measure(font, text, l.begin, l.end);
    return lines;
}

std::map<std::string, Layout>& Layouts()
{
    static std::map<std::string, Layout> layouts;
    return layouts;
}

const std::vector<Line>& LinesOf(TTF_Font* font, const std::string& fontFile, int pixels, int wrapWidth, const std::string& text)
{
    // The separator keeps neighbouring fields apart: without it, size 1 with width 23 and size 12
    // with width 3 would give the same key.
    std::string key = fontFile + '\x1f' + std::to_string(pixels) + '\x1f' + std::to_string(wrapWidth) + '\x1f' + text;
    Layout& layout = Layouts()[std::move(key)];
    // Only an entry just created by the lookup has `used` at 0, so each combination is laid out
    // once for as long as it stays cached.
    if (layout.used == 0) layout.lines = Break(font, text, wrapWidth);
    layout.used = g_frame + 1;
    // Refers into the cache, so it must not be kept past the next TrimTextCache.
    return layout.lines;
}

// A width of -1 marks a text that could not be rendered, as opposed to an entry not tried yet.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    long used = 0;
};

struct TextCache {
    SDL_Renderer* renderer = nullptr;
    std::map<std::string, TextTexture> entries;
};

TextCache& Texts()
{
    static TextCache cache;
    return cache;
}

const TextTexture* TextureOf(SDL_Renderer* renderer, TTF_Font* font, const std::string& fontFile, int pixels,
                             SDL_Color color, const std::string& text)
{
    TextCache& cache = Texts();
    if (cache.renderer != renderer) {
        // Textures belong to the renderer they were made with, which frees them with itself.
        cache.entries.clear();
        cache.renderer = renderer;
    }
    // Eight hexadecimal digits and the terminating zero.
    char rgba[9];
    SDL_snprintf(rgba, sizeof rgba, "%02x%02x%02x%02x", color.r, color.g, color.b, color.a);
    // The colour is part of the key because it is rendered into the pixels.
    std::string key = fontFile + '\x1f' + std::to_string(pixels) + '\x1f' + rgba + '\x1f' + text;
    TextTexture& entry = cache.entries[std::move(key)];
    // Stamped before the outcome is known, so a failed text that is still asked for stays cached
    // and is not rendered again every frame.
    entry.used = g_frame + 1;
    if (entry.texture != nullptr || entry.w < 0) return entry.texture != nullptr ? &entry : nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (surface == nullptr) {
        entry.w = -1;
        return nullptr;
    }
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry.w = surface->w;
    entry.h = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture == nullptr) {
        entry.w = -1;
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return &entry;
}
}  // namespace

void DrawLabel(SDL_Renderer* renderer, const Canvas& canvas, const Label& label, const UiPlacement& p)
{
    if (label.text.empty() || label.VisibleCharacterCount() == 0) return;
    const Color color = label.DrawColor();
    if (color.a <= 0) return;
    // Three points are enough to recover the whole mapping from local space to the screen: the
    // origin and one unit along each axis. It carries rotation and scale.
    auto s0 = canvas.CanvasToScreen(p.origin);
    auto sx = canvas.CanvasToScreen(p.origin + p.axisX);
    auto sy = canvas.CanvasToScreen(p.origin + p.axisY);
    if (!s0 || !sx || !sy) return;
    const Vec2 ax = *sx - *s0, ay = *sy - *s0;
    const float ppx = ax.Length(), ppy = ay.Length();  // screen pixels per local unit
    // A label squashed to nothing would divide by zero below. The negated form stops NaN too.
    if (!(ppx > 0) || !(ppy > 0)) return;
    // The font follows the vertical scale. Size 200 at 2 pixels per unit wants 400, so it is
    // opened at 256 and stretched by 1.5625.
    const float wanted = label.fontSize * ppy;
    const int pixels = std::clamp(static_cast<int>(std::lround(wanted)), 1, kMaxPixelSize);
    const float stretch = wanted / static_cast<float>(pixels);  // above 1 only past kMaxPixelSize
    TTF_Font* font = FontAt(label.font, pixels);
    if (font == nullptr) return;

    const UiRect& r = p.rect;
    // Converts the rectangle's width to font pixels, the unit Break measures in. It is at least 1,
    // because 0 means no wrapping.
    const int wrapWidth = label.wrap ? std::max(1, static_cast<int>(r.size.x * ppx / stretch)) : 0;
    const auto& lines = LinesOf(font, label.font, pixels, wrapWidth, label.text);
    const float unitX = stretch / ppx, unitY = stretch / ppy;  // local units per font pixel
    const float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * unitY;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The alignment values are read as a grid of three columns, row by row from the top: 5 is
    // column 2, row 1, so right-aligned and vertically centred.
    const int a = static_cast<int>(label.alignment);
    const int column = a % 3, row = a / 3;
    // The upper edge of the text block. Local y grows upwards, so lines are placed by going down
    // from here.
    float top = row == 0 ? r.Max().y : row == 1 ? r.Center().y + blockHeight * 0.5f : r.min.y + blockHeight;
    const int visible = label.VisibleCharacterCount();
    const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};

    for (const Line& line : lines) {
        // A line whose first character is 3 and that has 2 characters shows 1 of them when 4 are
        // visible.
        const int shown = std::clamp(visible - line.firstChar, 0, line.chars);
        if (shown > 0) {
            size_t end = line.begin;
            // Turns the number of shown characters into a byte position, so the cut does not fall
            // inside a multi-byte character.
            for (int n = 0; n < shown && end < line.end; ++n) end += Utf8SequenceLength(label.text, end);
            const TextTexture* t = TextureOf(renderer, font, label.font, pixels, c, label.text.substr(line.begin, end - line.begin));
            if (t != nullptr) {
                // Uses the width of the full line, not of the shown part, so centred and
                // right-aligned text stays put while characters are revealed.
                const float width = static_cast<float>(line.width) * unitX;
                const float left = column == 0 ? r.min.x : column == 1 ? r.Center().x - width * 0.5f : r.Max().x - width;
                const float w = static_cast<float>(t->w) * unitX, h = static_cast<float>(t->h) * unitY;
                // Clockwise from the top left, matching `uvs` index by index. Texture v runs
                // downwards while local y runs upwards.
                const Vec2 corners[4] = {{left, top}, {left + w, top}, {left + w, top - h}, {left, top - h}};
                const SDL_FPoint uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                SDL_Vertex v[4];
                for (int i = 0; i < 4; ++i) {
                    const Vec2 s = *s0 + ax * corners[i].x + ay * corners[i].y;
                    // White leaves the texture's colours as they are, since the label's colour is
                    // already in them.
                    v[i] = {{s.x, s.y}, {255, 255, 255, 255}, uvs[i]};
                }
                const int order[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(renderer, t->texture, v, 4, order, 6);
            }
        }
        // Lines with nothing shown still take their height, so revealing text does not move the
        // others.
        top -= lineHeight;
    }
}

void TrimTextCache()
{
    // Advanced first, so entries used in the frame just drawn now have `used` equal to the
    // counter.
    ++g_frame;
    auto& texts = Texts().entries;
    for (auto it = texts.begin(); it != texts.end();) {
        // An entry stamped 100 lasts while the counter is at most 280 and goes at 281.
        if (it->second.used + kKeepFrames < g_frame) {
            // The map holds a bare pointer, so the texture has to be destroyed before its entry is
            // erased.
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
    auto& layouts = Layouts();
    for (auto it = layouts.begin(); it != layouts.end();) {
        if (it->second.used + kKeepFrames < g_frame) it = layouts.erase(it);
        else ++it;
    }
}

}  // namespace uv::ui::detail

namespace uv::ui {

std::optional<Vec2> MeasureLabelText(const Label& label, float wrapWidth)
{
    // Empty text needs no font, so it has a size even where the font cannot be opened.
    if (label.text.empty()) return Vec2{0, 0};
    // Measures at one pixel per local unit. DrawLabel uses the size on screen, so its widths can
    // differ slightly through rounding and hinting.
    const int pixels = std::clamp(static_cast<int>(std::lround(label.fontSize)), 1, detail::kMaxPixelSize);
    const float stretch = label.fontSize / static_cast<float>(pixels);  // above 1 only past kMaxPixelSize
    TTF_Font* font = detail::FontAt(label.font, pixels);
    if (font == nullptr) return std::nullopt;
    const int wrap = label.wrap && wrapWidth > 0 ? std::max(1, static_cast<int>(wrapWidth / stretch)) : 0;
    // Calls Break directly instead of using the layout cache, so each call lays the text out
    // again.
    const std::vector<detail::Line> lines = detail::Break(font, label.text, wrap);
    int widest = 0;
    for (const detail::Line& line : lines) widest = std::max(widest, line.width);
    const float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * stretch;
    return Vec2{static_cast<float>(widest) * stretch, lineHeight * static_cast<float>(lines.size())};
}

}  // namespace uv::ui
