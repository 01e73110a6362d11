// Tile layers as components: cell arithmetic, tile look-up and the pictures of tiles; the per-world
// cache of loaded maps and the TiledMap component that places a map in a scene.
#include "platform/tilemap/tilemap.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/content/packaged.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"

namespace uv {

// Loads Tiled maps by content path, places them in a scene and answers cell questions about their
// layers. Reading a TilemapRef field calls LoadTilemap, which serves the map from the current
// world's cache or parses the file and checks the templates and images it names. TiledMap builds
// the map's objects in Awake and offers the result to the navigation grid in OnEnable. A layer
// gets its cells through Tilemap::Assign and then resolves tiles and sprites through the
// TilemapData it shares, while MergeCells turns filled cells into rectangles.
UV_REGISTER_COMPONENT(TiledMap);
namespace {

/// Maps loaded in this world, by content path.
struct TilemapCache {
    // Entries own their maps, so a map stays loaded here even after the last layer built from it
    // is gone.
    std::map<std::string, std::shared_ptr<const TilemapData>> maps;
};

/// floor(v) as a cell index; points far outside any map land far outside it instead of overflowing.
int FloorToCell(float v)
{
    // Well inside the int range, because casting an out-of-range double to int is undefined
    // behaviour.
    constexpr double kLimit = 1 << 30;
    double f = std::floor(static_cast<double>(v));
    if (!(f > -kLimit)) return -(1 << 30);  // also NaN
    if (f > kLimit) return 1 << 30;
    return static_cast<int>(f);
}

// Walks the layer tree depth first, so the error thrown names the first missing template: a
// layer's wrapper, then its objects, then its nested layers.
void CheckTemplates(const TilemapData& map, const std::vector<MapLayerData>& layers)
{
    for (const auto& layer : layers) {
        if (!layer.wrapTemplate.empty() && !resources::Exists(layer.wrapTemplate))
            throw ContentError(map.file, layer.where + "/properties", "no template at '" + layer.wrapTemplate + "'");
        for (const auto& o : layer.objects) {
            if (!o.templatePath.empty() && !resources::Exists(o.templatePath))
                throw ContentError(map.file, o.where + "/properties", "no template at '" + o.templatePath + "'");
        }
        CheckTemplates(map, layer.layers);
    }
}

}  // namespace

// ---- Tilemap -----------------------------------------------------------------------------------

void Tilemap::Assign(std::shared_ptr<const TilemapData> map, int width, int height, Vec2 cellSize,
                     std::vector<uint32_t> gids, std::vector<uint8_t> flips)
{
    // Negative sizes are refused before the casts, which would turn them into huge values. All
    // checks come before the first member is written, so a throw leaves the layer as it was.
    if (width < 0 || height < 0 || static_cast<size_t>(width) * static_cast<size_t>(height) != gids.size())
        throw std::invalid_argument("Tilemap::Assign: gids must hold width * height entries");
    if (!flips.empty() && flips.size() != gids.size())
        throw std::invalid_argument("Tilemap::Assign: flips must be empty or match gids");
    // Written as a negated comparison so that NaN fails too; WorldToCell divides by these values.
    if (!(cellSize.x > 0) || !(cellSize.y > 0)) throw std::invalid_argument("Tilemap::Assign: cell size must be positive");
    map_ = std::move(map);
    width_ = width;
    height_ = height;
    cellSize_ = cellSize;
    gids_ = std::move(gids);
    // Sized from gids_, since gids has already been moved from. Afterwards flips_ always matches
    // gids_, which lets GetTile use one index for both.
    flips_ = flips.empty() ? std::vector<uint8_t>(gids_.size(), 0) : std::move(flips);
    tileCount_ = 0;
    for (uint32_t g : gids_) tileCount_ += g != 0 ? 1 : 0;
}

Cell Tilemap::WorldToCell(Vec2 world) const
{
    // Dividing in local space keeps the result right when the object is moved, rotated or scaled.
    // Flooring matters left of and below the origin: with cells 1 wide, local x -0.5 is column -1,
    // where truncation would give 0.
    Vec2 local = GetObject().InverseTransformPoint(world);
    return {FloorToCell(local.x / cellSize_.x), FloorToCell(local.y / cellSize_.y)};
}

Vec2 Tilemap::CellToWorld(Cell cell) const
{
    return GetObject().TransformPoint({static_cast<float>(cell.x) * cellSize_.x, static_cast<float>(cell.y) * cellSize_.y});
}

Vec2 Tilemap::CellCenter(Cell cell) const
{
    return GetObject().TransformPoint(
        {(static_cast<float>(cell.x) + 0.5f) * cellSize_.x, (static_cast<float>(cell.y) + 0.5f) * cellSize_.y});
}

bool Tilemap::HasTile(Cell cell) const
{
    // InBounds must come first, as it guards the index. With width 10, cell (3, 2) is entry 2 * 10
    // + 3 = 23.
    return InBounds(cell) && gids_[static_cast<size_t>(cell.y) * static_cast<size_t>(width_) + static_cast<size_t>(cell.x)] != 0;
}

Tile Tilemap::GetTile(Cell cell) const
{
    if (!InBounds(cell)) return {};
    size_t i = static_cast<size_t>(cell.y) * static_cast<size_t>(width_) + static_cast<size_t>(cell.x);
    if (gids_[i] == 0) return {};
    // Without a map there are no tilesets to resolve against, so the gid doubles as the id and
    // tileset stays -1.
    if (map_ == nullptr) {
        Tile t;
        t.gid = gids_[i];
        t.id = gids_[i];
        t.flips = flips_[i];
        return t;
    }
    return map_->Resolve(gids_[i], flips_[i]);
}

std::optional<Sprite> Tilemap::TileSprite(Cell cell) const
{
    Tile t = GetTile(cell);
    if (!t || map_ == nullptr) return std::nullopt;
    return map_->SpriteOf(t);
}

std::optional<Sprite> TilemapData::SpriteOf(const Tile& t) const
{
    if (!t || t.tileset < 0 || static_cast<size_t>(t.tileset) >= tilesets.size()) return std::nullopt;
    const Tileset& ts = tilesets[static_cast<size_t>(t.tileset)];
    // Keeps the id inside the per-tile image lists and the sheet's rows.
    if (t.id >= ts.count) return std::nullopt;
    Sprite s;
    s.pivot = {0, 0};
    s.pixelsPerUnit = pixelsPerUnit;
    // A collection has 0 columns, so it must return before the division by columns below.
    if (!ts.tileImages.empty()) {
        s.sheet = ts.tileImages[t.id];
        s.w = ts.tileImageSizes[t.id].first;
        s.h = ts.tileImageSizes[t.id].second;
        return s;
    }
    // Ids run row by row through the sheet. With 4 columns, 16 pixel tiles, margin 1 and spacing
    // 2, id 6 is column 2, row 1, at x = 1 + 2 * 18 = 37 and y = 1 + 18 = 19.
    int col = static_cast<int>(t.id % static_cast<uint32_t>(ts.columns));
    int row = static_cast<int>(t.id / static_cast<uint32_t>(ts.columns));
    s.sheet = ts.image;
    s.x = ts.margin + col * (ts.tileWidth + ts.spacing);
    s.y = ts.margin + row * (ts.tileHeight + ts.spacing);
    s.w = ts.tileWidth;
    s.h = ts.tileHeight;
    return s;
}

const Json* MapObject::Property(const std::string& name) const
{
    // The pointer refers into `properties`, so changing that object can invalidate it.
    auto it = properties.find(name);
    return it == properties.end() ? nullptr : &*it;
}

// ---- Merging cells -----------------------------------------------------------------------------

std::vector<CellRect> MergeCells(int width, int height, const std::function<bool(Cell)>& filled)
{
    std::vector<CellRect> out;
    if (width <= 0 || height <= 0) return out;
    auto w = static_cast<size_t>(width);
    // `filled` is asked once per cell here, and the merging below works only on this copy,
    // clearing cells as rectangles take them.
    std::vector<uint8_t> open(w * static_cast<size_t>(height), 0);  // filled and not yet covered
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) open[static_cast<size_t>(y) * w + static_cast<size_t>(x)] = filled({x, y}) ? 1 : 0;
    }
    auto at = [&](int x, int y) -> uint8_t& { return open[static_cast<size_t>(y) * w + static_cast<size_t>(x)]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == 0) continue;
            // The run stops at an empty or already covered cell, which keeps rectangles from
            // overlapping. If row 0 has columns 0 to 2 filled and row 1 only 0 and 1, the run is 3
            // wide, row 1 fails the test, and the results are {0, 0, 3, 1} and {0, 1, 2, 1}.
            int x2 = x;
            while (x2 < width && at(x2, y) != 0) ++x2;
            int y2 = y + 1;
            for (; y2 < height; ++y2) {
                bool full = true;
                for (int k = x; k < x2 && full; ++k) full = at(k, y2) != 0;
                if (!full) break;
            }
            // Clearing the covered cells makes the scan skip them when it reaches the upper rows.
            for (int yy = y; yy < y2; ++yy) {
                for (int k = x; k < x2; ++k) at(k, yy) = 0;
            }
            out.push_back({x, y, x2 - x, y2 - y});
        }
    }
    return out;
}

// ---- Loading by path -----------------------------------------------------------------------------

namespace {
/// Every sheet and tile image a map's tilesets name is on disk: the window would draw nothing
/// for a missing one, and a headless run would never notice.
void CheckImages(const TilemapData& map, const std::string& path)
{
    for (size_t i = 0; i < map.tilesets.size(); ++i) {
        // The prefix makes the error place fit the file it names: "/tilesets/2/image" inside the
        // map, but "/image" in a tileset's own file.
        const Tileset& ts = map.tilesets[i];
        // An embedded tileset is an entry of the map's list; an external one is a file of its own.
        const std::string at = ts.file == path ? "/tilesets/" + std::to_string(i) : std::string();
        if (!ts.image.empty() && !packaged::Exists(ts.image))
            throw ContentError(ts.file, at + "/image", "no image at '" + ts.image + "'");
        for (size_t id = 0; id < ts.tileImages.size(); ++id) {
            const std::string& image = ts.tileImages[id];
            // An empty entry is a tile id without an image and is not an error.
            if (!image.empty() && !packaged::Exists(image))
                throw ContentError(ts.file, at + "/tiles", "tile " + std::to_string(id) + " names no image at '" + image + "'");
        }
    }
}
}  // namespace

std::shared_ptr<const TilemapData> LoadTilemap(const std::string& path)
{
    World* world = World::CurrentOrNull();
    // Without a current world nothing is cached, and each call parses the file again.
    TilemapCache* cache = world != nullptr ? &world->Service<TilemapCache>() : nullptr;
    if (cache != nullptr) {
        if (auto it = cache->maps.find(path); it != cache->maps.end()) return it->second;
    }
    auto text = packaged::ReadText(path);
    if (!text) throw ContentError(path, "", "missing (no such content file)");
    auto map = LoadTilemapFromText(*text, path, [](const std::string& p) { return packaged::ReadText(p); });
    CheckTemplates(*map, map->layers);
    CheckImages(*map, path);
    // Stored only after every check has passed, so a broken map throws again on the next load
    // instead of being served from the cache.
    if (cache != nullptr) cache->maps[path] = map;
    return map;
}

void FieldTraits<TilemapRef>::Read(const Json& j, TilemapRef& out, FieldReader& r)
{
    // Null is a valid value that clears the reference; TiledMap::Awake then logs an error and
    // builds nothing.
    if (j.is_null()) {
        out.map.reset();
        return;
    }
    if (!j.is_string()) r.Fail("a map path (\"maps/room.tmj\") or null", j);
    std::string path = j.get<std::string>();
    // Checked here so that a wrong path is reported against the field that holds it, before
    // LoadTilemap would report it against the map file.
    if (!packaged::Exists(path)) r.Fail("no map at '" + path + "'");
    out.map = LoadTilemap(path);
}

// ---- TiledMap ----------------------------------------------------------------------------------

void TiledMap::Awake()
{
    if (!map) {
        log::Error("TiledMap on '" + GetObject().Name() + "' has no map to build");
        return;
    }
    TilemapBuildOptions options;
    options.colliders = colliders;
    options.objects = objects;
    BuildTilemap(map.map, GetObject(), options);
    // Set last: if BuildTilemap throws, Built() stays false and OnEnable offers nothing.
    built_ = true;
}

void TiledMap::OnEnable()
{
    // Relies on Awake having run first, since built_ is set there. Enabling again after a disable
    // repeats the offer.
    if (navigation && built_) GetObject().GetWorld().Service<NavGrid>().Offer(GetObject());
}

void TiledMap::OnDisable()
{
    // Looks the grid up without requiring one, and withdraws whether or not this map was offered.
    if (NavGrid* grid = GetObject().GetWorld().FindService<NavGrid>()) grid->Withdraw(GetObject());
}

}  // namespace uv
