#pragma once
// What content may ask of the game, in one place. Every cap sits far above anything the shipped
// content uses (the largest shipped figure is noted beside it), so only a broken or hostile file
// meets one; a file past a cap is refused with a content error before anything is built or made.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace uv::limits {

/// Nesting of JSON arrays and objects in one content file (shipped: 17).
inline constexpr int kMaxJsonDepth = 256;
/// Nesting of "children" inside one template or scene file (shipped: 7).
inline constexpr int kMaxChildDepth = 64;
/// Template instances inside template instances (shipped: 4); deeper is taken for a cycle.
inline constexpr int kMaxTemplateDepth = 24;
/// Bytes of one content JSON file (shipped: 0.4 MB, a map).
inline constexpr size_t kMaxFileBytes = size_t{32} << 20;
/// Bytes of one string field (shipped: 173).
inline constexpr size_t kMaxStringBytes = size_t{64} << 10;
/// Entries of one list field (shipped: 383).
inline constexpr size_t kMaxListLength = 65536;

/// Maps in tiles (shipped: at most 34 x 22 cells of 16 pixels).
inline constexpr int kMaxMapSide = 4096;      // cells per side
inline constexpr int kMaxMapCells = 1 << 22;  // width * height of a map or a layer
inline constexpr int kMaxTilePixels = 4096;   // tile width or height
inline constexpr int kMaxMapLayerDepth = 16;  // nesting of group layers

/// A whole-number field that sizes a pool, a spawn, a round of shots or a grid of slots: the game
/// makes that many objects up front, so its value is held to [0, max].
struct CountCap {
    const char* field;
    int64_t max;
};

/// The cap of a field by its name ("PoolSize"), or null when the field is not a count.
const CountCap* CountCapOf(std::string_view field);

/// Parses a content JSON file as nlohmann::json::parse does, but refuses with a ContentError
/// naming `file` a text longer than kMaxFileBytes or lists and objects nested deeper than
/// kMaxJsonDepth (the parse stops there). A syntax error is the parser's own exception.
nlohmann::json ParseJson(std::string_view text, const std::string& file);

}  // namespace uv::limits
