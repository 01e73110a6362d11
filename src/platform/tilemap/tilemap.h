#pragma once
// Tile maps made in Tiled and saved as JSON (.tmj): orthogonal maps with embedded tilesets or JSON
// tilesets (.tsj) beside them in content.
//
// Axes and units. Tiled counts pixels from the map's top-left corner with y pointing down; the world
// has y pointing up. A map is placed with its bottom-left corner at its root object's position:
//   Tiled pixel (px, py)  ->  local point (px / ppu, (mapHeightInTiles * tileheight - py) / ppu)
// where ppu is the map's custom float property "pixelsPerUnit" (default: the map's tilewidth, so one
// tile is one world unit). Cells count from the bottom-left: Tiled's column c, row r is cell
// (c, height - 1 - r). Tiled rotations (degrees clockwise) become world rotations (counter-clockwise)
// by a change of sign.
//
// What a map becomes (BuildTilemap, or the TiledMap component in content):
//   * every tile layer a child object named after the layer, with a Tilemap component; its tag comes
//     from the layer's string property "tag" (the game uses "Tiles/Walls", "Tiles/Walk",
//     "Tiles/Hole"), its physics layer from the int property "physicsLayer" (default 0);
//   * the filled cells of a layer whose "collider" property is "solid" or "trigger" become a few
//     static box colliders (greedy rectangles, see MergeCells); without the property, "Tiles/Walls"
//     layers are solid, "Tiles/Hole" layers are triggers and others have none;
//   * every object layer a child object with one child per map object: an object whose custom
//     property "template" names an object template (content path, ".json" optional; a property of
//     type file is taken relative to the map) is spawned from it at the object's centre, named
//     after the object, with every property named "Component.Field" (or
//     "Child/Path:Component.Field") applied as a field override (Tiled colours become [r, g, b, a],
//     class values JSON objects such as {"x": 1, "y": 2} for a Vec2);
//     an object layer whose string property "wrap" names a template spawns that template at each
//     templated object's place, named after the object with "Area" added, and the object under it
//     as its first child (activation areas around rocks and enemies);
//     any other object is a plain object with a MapObject component (id, type, shape, size, custom
//     properties), tagged with its type (or the layer's tag when it has none), a SpriteRenderer for
//     a tile object, and, when its "collider" property is "solid" or "trigger", a box collider (a
//     circle for an ellipse);
//   * group layers a child object holding their layers; layer offsets move the layer objects.
// Drawing: Tilemap::TileSprite gives each cell's picture (pivot at the cell's bottom-left corner)
// and GetTile its flip flags; layers draw in file order (sortingOrder) on the layer's
// "sortingLayer" property.
// Not read: infinite maps, compressed layer data, image layers, XML tilesets (.tsx), Tiled's own
// object templates (.tx); each gives an error that says so. Images are not opened here.
// A map is outside input: every fault gives a ContentError naming the map (or tileset) file, the
// place in it and what was expected.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render.h"

namespace uv {

/// A cell of a tile map: column x from the left, row y from the bottom.
struct Cell {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Cell&) const = default;
};

/// A rectangle of cells: x, y is its bottom-left cell; w, h count cells.
struct CellRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const CellRect&) const = default;
    constexpr bool Contains(Cell c) const { return c.x >= x && c.x < x + w && c.y >= y && c.y < y + h; }
};

/// Tiled's flip flags of a placed tile (the top bits of its id in the file).
enum TileFlip : uint8_t {
    kFlipHorizontal = 1,
    kFlipVertical = 2,
    kFlipDiagonal = 4,  // x and y swapped (Tiled's way of rotating by 90 degrees with the other two)
    kRotate120 = 8,     // hexagonal maps only; kept for completeness
};

/// A placed tile. `gid` 0 means an empty cell.
struct Tile {
    /// Global tile id of the map without the flip flags (0: no tile).
    uint32_t gid = 0;
    /// Index of the tileset in TilemapData::tilesets (-1 for an empty cell).
    int tileset = -1;
    /// Id of the tile inside its tileset.
    uint32_t id = 0;
    /// TileFlip bits.
    uint8_t flips = 0;
    explicit operator bool() const { return gid != 0; }
};

/// One tileset of a map.
struct Tileset {
    std::string name;
    /// The file the tileset came from (the map itself for an embedded one).
    std::string file;
    uint32_t firstGid = 1;
    /// Number of tiles; its ids are 0 .. count - 1.
    uint32_t count = 0;
    /// Size of one tile in pixels.
    int tileWidth = 0;
    int tileHeight = 0;
    /// Tiles per row of the sheet (0 for a collection of images).
    int columns = 0;
    int margin = 0;
    int spacing = 0;
    /// Content path of the sheet ("sprites/tiles/room.png"); empty for a collection of images.
    std::string image;
    /// Content paths of the images of a collection tileset, by tile id (empty for a sheet).
    std::vector<std::string> tileImages;
    /// Pixel sizes of those images (w, h), by tile id.
    std::vector<std::pair<int, int>> tileImageSizes;
};

/// How the filled cells of a layer or a plain map object take part in physics.
enum class MapCollider { None, Solid, Trigger };

/// A map object of an object layer, in the layer's local space (world units, y up).
struct MapObjectData {
    enum class Shape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile, Text };
    int id = 0;
    std::string name;
    /// Tiled's type (or class) of the object.
    std::string type;
    Shape shape = Shape::Rectangle;
    /// Centre of a rectangle, ellipse, tile or text; the anchor of a point, polygon or polyline.
    Vec2 position;
    /// Width and height in world units (0 for points).
    Vec2 size;
    /// Degrees counter-clockwise.
    float rotation = 0;
    /// Polygon or polyline points relative to `position`, before rotation.
    std::vector<Vec2> points;
    /// Tile of a tile object (gid 0 for other shapes).
    Tile tile;
    bool visible = true;
    /// Collider of a plain object (property "collider": "none", "solid" or "trigger").
    MapCollider collider = MapCollider::None;
    /// Content path of the template to spawn (property "template"); empty for a plain object.
    std::string templatePath;
    /// Field overrides for the spawn, in the form resources.h describes.
    Json overrides = Json::array();
    /// Custom properties other than "template" and overrides: name -> value.
    Json properties = Json::object();
    /// Where the object sits in the file ("/layers/2/objects/0"), for error messages.
    std::string where;
};

/// One layer of a map; `kind` says which members are used.
struct MapLayerData {
    enum class Kind { Tiles, Objects, Group };
    Kind kind = Kind::Tiles;
    std::string name;
    /// Object tag from the layer property "tag" ("Untagged" when absent).
    std::string tag = "Untagged";
    int physicsLayer = 0;
    /// Layer offset in world units.
    Vec2 offset;
    bool visible = true;
    float opacity = 1;
    /// Drawing order among the map's tile layers (file order unless the "sortingOrder" property says).
    int sortingOrder = 0;
    std::string sortingLayer = "Default";
    MapCollider collider = MapCollider::None;
    /// Object layers: template each templated object is placed in (layer property "wrap"): the
    /// wrapper is spawned at the object's place and the object becomes its first child.
    std::string wrapTemplate;
    /// Custom properties: name -> value.
    Json properties = Json::object();
    /// Tile layers: size in cells and the tiles, row by row from the bottom (index y * width + x).
    int width = 0;
    int height = 0;
    std::vector<uint32_t> gids;
    std::vector<uint8_t> flips;
    /// Object layers.
    std::vector<MapObjectData> objects;
    /// Group layers.
    std::vector<MapLayerData> layers;
    std::string where;
};

/// A loaded map, shared read-only by the objects built from it.
struct TilemapData {
    /// Content path of the .tmj file.
    std::string file;
    /// Size in tiles.
    int width = 0;
    int height = 0;
    /// Size of a tile in pixels.
    int tileWidth = 0;
    int tileHeight = 0;
    /// Pixels per world unit (map property "pixelsPerUnit", default tileWidth).
    float pixelsPerUnit = 1;
    /// Size of one cell in world units.
    Vec2 cellSize{1, 1};
    /// Tilesets in ascending order of first gid.
    std::vector<Tileset> tilesets;
    /// Top-level layers in file order (first is drawn first).
    std::vector<MapLayerData> layers;
    /// Custom properties of the map: name -> value.
    Json properties = Json::object();

    /// The tile of a gid without flags; an empty Tile for 0 or an id that no tileset holds.
    Tile Resolve(uint32_t gid, uint8_t flips = 0) const;
    /// The picture of a tile, pivot at its bottom-left corner, in this map's pixels per unit; none
    /// for an empty tile. Flips are not applied (the tile's `flips` say how to draw it).
    std::optional<Sprite> SpriteOf(const Tile& tile) const;
};

/// The limits a map must stay within (a map past them is refused as broken): content_limits.h.
inline constexpr int kMaxMapSide = limits::kMaxMapSide;
inline constexpr int kMaxMapCells = limits::kMaxMapCells;
inline constexpr int kMaxTilePixels = limits::kMaxTilePixels;
inline constexpr int kMaxLayerDepth = limits::kMaxMapLayerDepth;

/// Reads a file by content path for the loader (external tilesets); none when it is missing.
using MapFileReader = std::function<std::optional<std::string>(const std::string& contentPath)>;

/// Parses a map from its text. `fileName` is the content path used in errors and to resolve the
/// relative paths inside (tilesets, images). External tilesets are read through `readFile`; without
/// one they are an error. Throws ContentError.
std::shared_ptr<const TilemapData> LoadTilemapFromText(const std::string& text, const std::string& fileName,
                                                       const MapFileReader& readFile = {});
/// Loads a map from content ("maps/test_room.tmj"), once per world, and checks that the templates
/// it names exist. Throws ContentError.
std::shared_ptr<const TilemapData> LoadTilemap(const std::string& path);

/// Covers the filled cells of a width x height grid with few rectangles: rows from the bottom,
/// each run of free cells grown right, then up while the whole run stays filled. The rectangles
/// do not overlap and cover exactly the filled cells.
std::vector<CellRect> MergeCells(int width, int height, const std::function<bool(Cell)>& filled);

/// One tile layer of a map, on its own object. Cells are local to the object: its transform
/// (position, and scale or rotation if any) places the map in the world.
class Tilemap : public Component {
public:
    /// Width and height in cells.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Cells x in [0, Width()), y in [0, Height()).
    CellRect Bounds() const { return {0, 0, width_, height_}; }
    /// Size of a cell in world units (before the object's scale).
    Vec2 CellSize() const { return cellSize_; }
    /// The cell that holds a world point (cells outside Bounds() are returned as they are).
    Cell WorldToCell(Vec2 world) const;
    /// The world point of a cell's bottom-left corner.
    Vec2 CellToWorld(Cell cell) const;
    /// The world point of a cell's centre.
    Vec2 CellCenter(Cell cell) const;
    bool InBounds(Cell cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < width_ && cell.y < height_; }
    /// True when the cell holds a tile (false outside the bounds).
    bool HasTile(Cell cell) const;
    /// True when the cell under a world point holds a tile.
    bool HasTileAt(Vec2 world) const { return HasTile(WorldToCell(world)); }
    /// The tile of a cell (an empty Tile outside the bounds).
    Tile GetTile(Cell cell) const;
    /// Number of filled cells.
    int TileCount() const { return tileCount_; }
    /// The picture of a cell's tile, pivot at its bottom-left corner (to draw at CellToWorld); none
    /// for an empty cell.
    std::optional<Sprite> TileSprite(Cell cell) const;
    /// The map this layer came from (none for a layer made in code).
    const TilemapData* Map() const { return map_.get(); }

    /// Drawing settings read from the layer.
    bool visible = true;
    float opacity = 1;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    /// Fills the layer (used when building a map, and by tests that need a layer without a file).
    /// `gids` and `flips` hold width * height entries, row by row from the bottom.
    void Assign(std::shared_ptr<const TilemapData> map, int width, int height, Vec2 cellSize,
                std::vector<uint32_t> gids, std::vector<uint8_t> flips = {});

private:
    std::shared_ptr<const TilemapData> map_;
    int width_ = 0;
    int height_ = 0;
    Vec2 cellSize_{1, 1};
    std::vector<uint32_t> gids_;
    std::vector<uint8_t> flips_;
    int tileCount_ = 0;
};

/// A plain object of a map's object layer: spawn points, areas, markers.
class MapObject : public Component {
public:
    int id = 0;
    std::string type;
    MapObjectData::Shape shape = MapObjectData::Shape::Point;
    /// Width and height in world units.
    Vec2 size;
    std::vector<Vec2> points;
    /// Custom properties: name -> value.
    Json properties = Json::object();
    /// A custom property, or none.
    const Json* Property(const std::string& name) const;
};

struct TilemapBuildOptions {
    /// Create physics colliders for layers and objects that ask for them.
    bool colliders = true;
    /// Spawn the objects of object layers.
    bool objects = true;
};

/// Builds the objects of a map under `root` (see the top of this file) and returns `root`.
/// Throws ContentError when a template the map names is broken; what was built stays under `root`.
Object& BuildTilemap(const std::shared_ptr<const TilemapData>& map, Object& root, const TilemapBuildOptions& options = {});

/// Adds static box colliders (trigger or solid) covering `rects` of a layer's cells to its object;
/// the colliders take the object's tag and physics layer.
void AddCellColliders(Object& layerObject, const std::vector<CellRect>& rects, Vec2 cellSize, bool trigger);
/// Adds a static collider of a map area centred on its object: a box, or a circle for an ellipse
/// (of the larger of its width and height).
void AddAreaCollider(Object& object, bool ellipse, Vec2 size, bool trigger);

/// A map by content path; in content, the path string. Loading happens when the field is read, so
/// a broken map is reported while the scene or template is loaded.
struct TilemapRef {
    std::shared_ptr<const TilemapData> map;
    explicit operator bool() const { return static_cast<bool>(map); }
};

template <>
struct FieldTraits<TilemapRef> {
    static void Read(const Json& j, TilemapRef& out, FieldReader& r);
    static OrderedJson Write(const TilemapRef& v) { return v.map ? OrderedJson(v.map->file) : OrderedJson(); }
};

/// Places a Tiled map in a scene: builds the map's objects under its own object when it wakes, and
/// makes the map the one agents find their paths on (navigation.h).
///   {"type": "TiledMap", "fields": {"map": "maps/test_room.tmj"}}
class TiledMap : public Component {
public:
    TilemapRef map;
    bool colliders = true;
    bool objects = true;
    /// Offer the map's walkable layer to the navigation grid.
    bool navigation = true;

    template <class V>
    void fields(V& v)
    {
        v("map", map);
        v("colliders", colliders);
        v("objects", objects);
        v("navigation", navigation);
    }

    /// True once the map's objects exist.
    bool Built() const { return built_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool built_ = false;
};

}  // namespace uv
