// Tiled maps: layers as tagged tile maps with the y axis turned up, tiles and their flip flags,
// object layers spawned from templates with field overrides, merged collider rectangles, and one
// clear error per kind of broken map.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/tilemap/tilemap.h"
#include "support/world_fixture.h"

namespace {

// Component used as the target of map overrides: it has one field each of the int, string, vector
// and colour kinds, so a single crate in room.tmj can show how each property type is converted.
// The defaults matter too, since the lid's Hits is expected to stay at 0.
class MapTestCrate : public uv::Component {
public:
    int Hits = 0;
    std::string Label;
    uv::Vec2 Offset;
    uv::Color Tint;
    // Hands each member to the visitor under a text name. Those names are what the part after the
    // dot in a map property must match: "MapTestCrate.Hits" finds Hits, while
    // "MapTestCrate.Weight" ends in an "unknown field" error. Renaming a string here breaks the
    // maps and templates that use it.
    template <class V>
    void fields(V& v)
    {
        v("Hits", Hits);
        v("Label", Label);
        v("Offset", Offset);
        v("Tint", Tint);
    }
};
UV_REGISTER_COMPONENT(MapTestCrate);

// The room of tests/content/maps/room.tmj as Tiled shows it (top row first).
const std::vector<std::string> kRoom = {
    "WWWWWWWW",
    "W....H.W",
    "W.WW...W",
    "W..W.HHW",
    "W......W",
    "WWWWWWWW",
};

/// The cells of the picture that hold `ch`, in cells counted from the bottom-left.
std::set<std::pair<int, int>> CellsOf(const std::vector<std::string>& picture, const std::function<bool(char)>& pick)
{
    // A set makes the comparison independent of the order in which cells are visited, so the
    // result can be checked directly against FilledCells.
    std::set<std::pair<int, int>> out;
    int h = static_cast<int>(picture.size());
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < static_cast<int>(picture[static_cast<size_t>(r)].size()); ++c) {
            // Pictures list the top row first while cells count upwards, so the row is mirrored.
            // With the 6 rows of kRoom, the 'H' in row 1, column 5 becomes cell {5, 4}.
            if (pick(picture[static_cast<size_t>(r)][static_cast<size_t>(c)])) out.insert({c, h - 1 - r});
        }
    }
    return out;
}

// Reads a built layer back through HasTile into the same form CellsOf gives. No mirroring is
// needed here because tilemap cells already count from the bottom.
std::set<std::pair<int, int>> FilledCells(const uv::Tilemap& tm)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < tm.Height(); ++y) {
        for (int x = 0; x < tm.Width(); ++x) {
            if (tm.HasTile({x, y})) out.insert({x, y});
        }
    }
    return out;
}

// Uses the test maps folder as the content root, so tests name maps as plain "room.tmj" and
// templates as "templates/...". UV_SOURCE_DIR has to be a string literal, because the path is
// joined to it by literal concatenation.
class TilemapTest : public WorldTest {
protected:
    TilemapTest() : WorldTest(UV_SOURCE_DIR "/tests/content/maps") {}

    // Builds room.tmj under a root moved to `at` and returns the object whose children are the
    // layers. World positions expected by the callers include this offset: with {10, 20}, cell {2,
    // 3} starts at {12, 23}.
    uv::Object& BuildRoom(uv::Vec2 at)
    {
        uv::Object* root = world->CreateObject("Room");
        root->SetPosition(at);
        return uv::BuildTilemap(uv::LoadTilemap("room.tmj"), *root);
    }
};

// Compares whole layers with the kRoom picture first, then picks single cells to pin down
// coordinate conversion, tile ids, flip flags, sprite rectangles and group offsets.
TEST_F(TilemapTest, TileLayersBecomeTaggedTilemapsWithTheYAxisUp)
{
    uv::Object& root = BuildRoom({10, 20});
    // Five, not six: the Rugs layer belongs to the Decor group and hangs below it instead of
    // directly under the root. The children keep a fixed order, which the names below check.
    ASSERT_EQ(root.ChildCount(), 5u);
    std::vector<std::string> names;
    for (size_t i = 0; i < root.ChildCount(); ++i) names.push_back(root.Child(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Walk", "Walls", "Holes", "Decor", "Objects"}));

    auto* walk = root.Find("Walk")->GetComponent<uv::Tilemap>();
    auto* walls = root.Find("Walls")->GetComponent<uv::Tilemap>();
    auto* holes = root.Find("Holes")->GetComponent<uv::Tilemap>();
    ASSERT_TRUE(walk && walls && holes);
    EXPECT_EQ(walk->GetObject().Tag(), "Tiles/Walk");
    EXPECT_EQ(walls->GetObject().Tag(), "Tiles/Walls");
    // The collider test queries this same physics layer with LayerBit(8), so changing it in the
    // map means changing it there as well.
    EXPECT_EQ(walls->GetObject().Layer(), 8);
    EXPECT_EQ(holes->GetObject().Tag(), "Tiles/Hole");
    EXPECT_FLOAT_EQ(holes->opacity, 0.5f);
    EXPECT_EQ(walls->Bounds(), (uv::CellRect{0, 0, 8, 6}));

    EXPECT_EQ(FilledCells(*walls), CellsOf(kRoom, [](char c) { return c == 'W'; }));
    EXPECT_EQ(FilledCells(*holes), CellsOf(kRoom, [](char c) { return c == 'H'; }));
    // The room without its border: x from 1 to 6 and y from 1 to 4, 24 cells. The ground also runs
    // beneath the inner walls and the holes, so Walk is a full block and not the '.' cells of the
    // picture.
    std::set<std::pair<int, int>> interior;
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 7; ++x) interior.insert({x, y});
    EXPECT_EQ(FilledCells(*walk), interior);

    // One tile is one unit; the map's bottom-left corner sits at the root.
    EXPECT_EQ(walls->CellSize(), (uv::Vec2{1, 1}));
    // The root's position is taken off first: 12.5 - 10 = 2.5 and 23.5 - 20 = 3.5, which round
    // down to {2, 3}.
    EXPECT_EQ(walls->WorldToCell({12.5f, 23.5f}), (uv::Cell{2, 3}));
    // Just left of and below the map the offsets are -0.1. They must round down to -1; rounding
    // towards zero would give cell {0, 0} and make points outside the map look as if they were on
    // it.
    EXPECT_EQ(walls->WorldToCell({9.9f, 19.9f}), (uv::Cell{-1, -1}));
    // A cell's world position is its bottom-left corner; the centre lies half a cell further along
    // both axes.
    EXPECT_EQ(walls->CellToWorld({2, 3}), (uv::Vec2{12, 23}));
    EXPECT_EQ(walls->CellCenter({2, 3}), (uv::Vec2{12.5f, 23.5f}));
    EXPECT_TRUE(walls->HasTileAt({12.5f, 23.5f})) << "row 2 of the file, inner wall";
    EXPECT_FALSE(walls->HasTileAt({11.5f, 23.5f}));
    EXPECT_TRUE(holes->HasTileAt({15.5f, 24.5f}));
    // Cells run from 0 to 7 across and 0 to 5 up. Positions beyond either end count as empty, so
    // callers can ask about neighbours of border cells without a range check.
    EXPECT_FALSE(walls->HasTile({8, 0}));
    EXPECT_FALSE(walls->HasTile({-1, 2}));
    EXPECT_FALSE(walls->GetTile({0, 6}));

    // The file's first id carries the horizontal flip flag; the last one is tile 3 of the sheet.
    uv::Tile corner = walls->GetTile({0, 5});
    // The gid is expected with its flag bits already taken off. The id counts from zero inside its
    // tileset, so gid 2 of a tileset starting at 1 is id 1.
    EXPECT_EQ(corner.gid, 2u);
    EXPECT_EQ(corner.id, 1u);
    EXPECT_EQ(corner.flips, uv::kFlipHorizontal);
    EXPECT_EQ(walls->GetTile({1, 5}).flips, 0);
    auto sprite = walls->TileSprite({7, 0});
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->sheet, "room_tiles.png") << "the sheet path is relative to the external tileset";
    // Tile 3 of a sheet two columns wide is column 1, row 1, and at 16 pixels a tile that is the
    // offset 16, 16.
    EXPECT_EQ(sprite->x, 16);
    EXPECT_EQ(sprite->y, 16);
    EXPECT_EQ(sprite->w, 16);
    // A pivot at the corner matches CellToWorld, which also gives a cell's bottom-left corner.
    EXPECT_EQ(sprite->pivot, (uv::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 16);
    EXPECT_FALSE(walls->TileSprite({1, 1}).has_value());

    // A group holds its layers and moves them by its offset (8 px = half a tile to the right).
    uv::Object* rugs = root.Find("Decor/Rugs");
    ASSERT_NE(rugs, nullptr);
    auto* rugMap = rugs->GetComponent<uv::Tilemap>();
    // Being hidden does not empty the layer: HasTileAt and TileSprite below still answer for it.
    EXPECT_FALSE(rugMap->visible);
    // The half-tile offset decides both probes. 3.2 - 0.5 = 2.7 falls in column 2, which is
    // filled, and 2.2 - 0.5 = 1.7 falls in column 1, which is not. If the group's offset were
    // ignored, the columns would be 3 and 2.
    EXPECT_TRUE(rugMap->HasTileAt({10 + 3.2f, 20 + 1.5f}));
    EXPECT_FALSE(rugMap->HasTileAt({10 + 2.2f, 20 + 1.5f}));
    auto rugSprite = rugMap->TileSprite({2, 1});
    ASSERT_TRUE(rugSprite.has_value());
    EXPECT_EQ(rugSprite->sheet, "deco.png");
    EXPECT_EQ(rugSprite->x, 16);
    // Only the relative order is checked, so the numbers handed out to layers may change as long
    // as later ones stay higher.
    EXPECT_GT(rugMap->sortingOrder, holes->sortingOrder) << "later layers draw on top";
}

// Follows the two ways an object in a map can end up: as a spawned template with fields changed by
// properties, or as a plain object carrying a MapObject with its shape, size and remaining
// properties.
TEST_F(TilemapTest, ObjectLayersSpawnTemplatesWithOverridesAndPlainObjects)
{
    uv::Object& root = BuildRoom({10, 20});
    uv::Object* crate = root.Find("Objects/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Tag(), "Crate") << "a spawned object keeps its template's settings";
    EXPECT_EQ(crate->Position(), (uv::Vec2{14.5f, 22.5f})) << "the centre of the rectangle";
    EXPECT_TRUE(crate->ActiveInHierarchy());
    auto* c = crate->GetComponent<MapTestCrate>();
    ASSERT_NE(c, nullptr);
    // This value comes from a property on the map object, as do Offset and Tint; Label is left
    // alone to show that overriding some fields keeps the others.
    EXPECT_EQ(c->Hits, 3);
    EXPECT_EQ(c->Label, "crate") << "template value, not overridden on the root";
    EXPECT_EQ(c->Offset, (uv::Vec2{1, 2}));
    // Opaque green in alpha-first order is ff, 00, ff, 00. Read as red, green, blue, alpha, the
    // same bytes would be a fully transparent magenta, so this colour shows a mistaken order at
    // once.
    EXPECT_EQ(c->Tint, (uv::Color{0, 1, 0, 1})) << "Tiled's #aarrggbb";
    auto* lid = crate->Find("Lid")->GetComponent<MapTestCrate>();
    EXPECT_EQ(lid->Label, "lid");
    // The lid carries the same component type as the crate's root. Its untouched Hits shows that
    // an override reaches the root's component only and does not spread to children.
    EXPECT_EQ(lid->Hits, 0);

    // One expected plain object. The position is the world centre and the size is measured before
    // rotation, so Beam keeps {2, 1} although it is turned a quarter.
    struct Plain {
        const char* path;
        uv::MapObjectData::Shape shape;
        uv::Vec2 position;
        uv::Vec2 size;
        float rotation;
        const char* tag;
    };
    const Plain plain[] = {
        {"Objects/PlayerSpawn", uv::MapObjectData::Shape::Point, {11.5f, 21.5f}, {0, 0}, 0, "Untagged"},
        {"Objects/Exit", uv::MapObjectData::Shape::Rectangle, {16.5f, 24}, {1, 2}, 0, "Trigger/Exit"},
        {"Objects/Beam", uv::MapObjectData::Shape::Rectangle, {11.5f, 24}, {2, 1}, -90, "Beam"},
        {"Objects/Vase", uv::MapObjectData::Shape::Tile, {11.5f, 20.5f}, {1, 1}, 0, "Untagged"},
    };
    for (const auto& p : plain) {
        SCOPED_TRACE(p.path);
        uv::Object* o = root.Find(p.path);
        // A fatal check, as the lines after it dereference the pointer. It ends the whole test,
        // and the trace above tells which object was missing.
        ASSERT_NE(o, nullptr);
        auto* mo = o->GetComponent<uv::MapObject>();
        ASSERT_NE(mo, nullptr);
        EXPECT_EQ(mo->shape, p.shape);
        // Positions and angles get a small tolerance for float rounding, while sizes are compared
        // exactly.
        EXPECT_NEAR(o->Position().x, p.position.x, 1e-4);
        EXPECT_NEAR(o->Position().y, p.position.y, 1e-4);
        EXPECT_EQ(mo->size, p.size);
        EXPECT_NEAR(o->Rotation(), p.rotation, 1e-4);
        EXPECT_EQ(o->Tag(), p.tag);
    }
    auto* exit = root.Find("Objects/Exit")->GetComponent<uv::MapObject>();
    // Property returns a pointer, null when the object has no such property, so a missing entry
    // can be told apart from an empty one. It has to be checked before it is dereferenced.
    ASSERT_NE(exit->Property("toScene"), nullptr);
    EXPECT_EQ(*exit->Property("toScene"), "Base");
    EXPECT_EQ(exit->Property("nothing"), nullptr);
    auto* vase = root.Find("Objects/Vase")->GetComponent<uv::SpriteRenderer>();
    ASSERT_NE(vase, nullptr) << "tile objects draw their tile";
    EXPECT_EQ(vase->sprite.sheet, "deco.png");
    EXPECT_TRUE(vase->flipY);
}

// Checks the colliders twice: by count against a fresh MergeCells run, and by probing the physics
// world so that boxes neither leave gaps nor spill into neighbouring cells.
TEST_F(TilemapTest, WallAndHoleLayersGetMergedStaticCollidersOverExactlyTheirCells)
{
    uv::Object& root = BuildRoom({10, 20});
    uv::Object* walls = root.Find("Walls");
    auto* wallMap = walls->GetComponent<uv::Tilemap>();
    // Merging the built layer's own cells again gives the expected number of boxes without writing
    // it down, so a better merge does not break the comparison.
    auto rects = uv::MergeCells(8, 6, [&](uv::Cell c) { return wallMap->HasTile(c); });
    auto boxes = walls->GetComponents<uv::BoxCollider>();
    EXPECT_EQ(boxes.size(), rects.size()) << "one box per merged rectangle";
    // The outer ring needs four rectangles. The inner wall, cells {2, 3}, {3, 3} and {3, 2}, is an
    // L that needs two more, which makes six.
    EXPECT_LE(boxes.size(), 6u);
    for (auto* b : boxes) {
        EXPECT_FALSE(b->IsTrigger());
        // No attached body means the walls are static: they stay where the map puts them.
        EXPECT_EQ(b->AttachedRigidbody(), nullptr);
    }
    EXPECT_TRUE(root.Find("Walk")->GetComponents<uv::Collider>().empty()) << "walkable ground has no collider";
    // Probe every cell centre, and points just inside each cell's corners, by layer.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            uv::Cell cell{x, y};
            bool wall = wallMap->HasTile(cell);
            // Looked up through the tilemap and not the picture, so physics is compared with what
            // was really built.
            bool hole = root.Find("Holes")->GetComponent<uv::Tilemap>()->HasTile(cell);
            uv::Vec2 corner = wallMap->CellToWorld(cell);
            // Offsets of 0.05 and 0.95 stay inside the cell but close to its edges, where a box
            // that is slightly too small or reaches over from next door would show. Exact edges
            // are avoided because they belong to two cells at once.
            for (uv::Vec2 d : {uv::Vec2{0.5f, 0.5f}, uv::Vec2{0.05f, 0.05f}, uv::Vec2{0.95f, 0.95f}, uv::Vec2{0.05f, 0.95f}}) {
                SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y << " + " << d.x << ", " << d.y);
                // The mask limits the query to the wall layer. Holes are asked for separately
                // below, so a wall cannot hide a missing hole or the other way round.
                uv::Collider* w = uv::Physics::OverlapPoint(corner + d, uv::LayerBit(8));
                EXPECT_EQ(w != nullptr, wall);
                if (w != nullptr) {
                    EXPECT_EQ(w->Tag(), "Tiles/Walls");
                }
                uv::Collider* h = uv::Physics::OverlapPoint(corner + d, uv::LayerBit(9));
                EXPECT_EQ(h != nullptr, hole);
                if (h != nullptr) {
                    EXPECT_EQ(h->Tag(), "Tiles/Hole");
                    EXPECT_TRUE(h->IsTrigger());
                }
            }
        }
    }
    // The exit area asked for a trigger of its own size.
    uv::Collider* exit = uv::Physics::OverlapPoint({16.5f, 24.9f}, uv::LayerBit(0));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->Tag(), "Trigger/Exit");
    EXPECT_TRUE(exit->IsTrigger());
    // Exit is 2 units tall around y = 24 and so ends at 25: the probe at 24.9 hits it and the one
    // at 25.1 must not.
    EXPECT_EQ(uv::Physics::OverlapPoint({16.5f, 25.1f}, uv::LayerBit(0)), nullptr);
    EXPECT_EQ(root.Find("Objects/PlayerSpawn")->GetComponent<uv::Collider>(), nullptr) << "points have none";

    // Without colliders the map builds the same layers and no physics.
    uv::Object* bare = world->CreateObject("Bare");
    uv::TilemapBuildOptions options;
    options.colliders = false;
    uv::BuildTilemap(uv::LoadTilemap("room.tmj"), *bare, options);
    // The search takes in the whole subtree, so the option has to cover the triggers of object
    // layers, such as Exit, as well as the merged wall boxes.
    EXPECT_TRUE(bare->GetComponentsInChildren<uv::Collider>().empty());
    EXPECT_NE(bare->Find("Walls")->GetComponent<uv::Tilemap>(), nullptr);
}

// Builds a map from a template's component instead of by a direct call. The test steps no frame of
// its own before looking at the children, so the layers have to be there when Spawn returns.
TEST_F(TilemapTest, TiledMapComponentBuildsItsMapWhenItWakes)
{
    uv::Object* room = Spawn("templates/RoomMap");
    auto* tiled = room->GetComponent<uv::TiledMap>();
    ASSERT_NE(tiled, nullptr);
    EXPECT_TRUE(tiled->Built());
    EXPECT_NE(room->Find("Walls"), nullptr);
    EXPECT_NE(room->Find("Objects/Crate"), nullptr);
    // The map is read once per world and shared.
    EXPECT_EQ(uv::LoadTilemap("room.tmj").get(), tiled->map.map.get());
}

// Loads one small map with its ids as a list and as base64 and expects the same result from both.
// The tile size differs from the pixels per unit, so code that takes a cell to be one unit fails
// here.
TEST_F(TilemapTest, PixelsPerUnitAndBase64DataAreRead)
{
    // 2 x 2 tiles of 32 px at 16 px per unit: a cell is 2 units. Rows: top "1 0", bottom "0 2".
    const std::string base = R"({"type":"map","orientation":"orthogonal","width":2,"height":2,"tilewidth":32,"tileheight":32,
        "properties":[{"name":"pixelsPerUnit","type":"float","value":16}],
        "tilesets":[{"firstgid":1,"name":"t","tilewidth":32,"tileheight":32,"tilecount":2,"columns":2,
                     "image":"t.png","imagewidth":64,"imageheight":32}],
        "layers":[{"name":"L","type":"tilelayer","width":2,"height":2,DATA},
                  {"name":"O","type":"objectgroup","objects":[{"id":1,"name":"P","point":true,"x":16,"y":48}]}]})";
    // Makes a complete map text by putting the given data in place of the DATA marker. It works on
    // a copy, so every call starts from the unchanged base, and the marker must stay the first
    // "DATA" in that text.
    auto with = [&](const std::string& data) {
        std::string s = base;
        s.replace(s.find("DATA"), 4, data);
        return uv::LoadTilemapFromText(s, "maps/ppu.tmj");
    };
    // Little-endian ids 1, 0, 0, 2.
    auto csv = with(R"("data":[1,0,0,2])");
    // Each id takes four bytes, so the four cells make 16 bytes, or 24 base64 characters including
    // the two of padding.
    auto b64 = with(R"("encoding":"base64","data":"AQAAAAAAAAAAAAAAAgAAAA==")");
    for (const auto& map : {csv, b64}) {
        EXPECT_EQ(map->cellSize, (uv::Vec2{2, 2}));
        const auto& layer = map->layers[0];
        // The file's rows {1, 0} and {0, 2} swap places. A cell's index is then y * width + x, so
        // cell {1, 0} is entry 1, which holds gid 2.
        EXPECT_EQ(layer.gids, (std::vector<uint32_t>{0, 2, 1, 0})) << "bottom row first";
        // The map is 2 x 32 = 64 pixels high. The point at x 16, y 48 is 16 pixels above the
        // bottom, which at 16 pixels per unit gives {1, 1}.
        EXPECT_EQ(map->layers[1].objects[0].position, (uv::Vec2{1, 1}));
    }
    uv::Object* root = world->CreateObject("Map");
    uv::BuildTilemap(csv, *root);
    auto* tm = root->Find("L")->GetComponent<uv::Tilemap>();
    // With cells 2 units wide, 3.9 / 2 = 1.95 and 1.9 / 2 = 0.95, which round down to {1, 0}.
    EXPECT_EQ(tm->WorldToCell({3.9f, 1.9f}), (uv::Cell{1, 0}));
    EXPECT_EQ(tm->GetTile({1, 0}).id, 1u);
    EXPECT_EQ(tm->TileSprite({1, 0})->x, 32);
}

// The demo room of the game's own content: it loads, its spawn point stands on walkable ground and
// the trigger area can be walked to.
class TilemapDemoRoomTest : public WorldTest {};

// Takes the two positions from the map data, builds the layers without objects, and lets the
// navigation grid decide whether the room can be played from its spawn point.
TEST_F(TilemapDemoRoomTest, TestRoomLoadsAndItsTriggerCanBeWalkedTo)
{
    auto map = uv::LoadTilemap("maps/test_room.tmj");
    // These will point into the map's own object lists, so `map` has to stay alive while they are
    // used. They stay null if the name is not found, which the assertion after the loop catches.
    const uv::MapObjectData* spawn = nullptr;
    const uv::MapObjectData* trigger = nullptr;
    for (const auto& layer : map->layers) {
        for (const auto& o : layer.objects) {
            if (o.name == "PlayerSpawn") spawn = &o;
            if (o.name == "FeedbackTrigger") trigger = &o;
        }
    }
    ASSERT_TRUE(spawn && trigger);
    EXPECT_EQ(trigger->collider, uv::MapCollider::Trigger);
    uv::Object* root = world->CreateObject("Room");
    // Colliders keep their default here, which is why the walls are still expected to have boxes
    // at the end of the test.
    uv::TilemapBuildOptions options;
    options.objects = false;  // its templates use the demo's components
    uv::BuildTilemap(map, *root, options);
    auto& grid = world->Service<uv::NavGrid>();
    // The grid learns about the room from this call, so it must come after the build and before
    // any question about walkable ground or paths.
    grid.Offer(*root);
    ASSERT_TRUE(grid.Ready());
    // Object positions are relative to the map's corner. They can be passed on as world positions
    // only because this root is never moved.
    EXPECT_TRUE(grid.WalkableAt(spawn->position));
    auto path = grid.FindPath(spawn->position, trigger->position, 0.3f);
    ASSERT_TRUE(path.has_value());
    // Having a path is not enough: the result also carries a partial flag, and the trigger counts
    // as reachable only when that is false.
    EXPECT_FALSE(path->partial);
    EXPECT_FALSE(root->Find("Walls")->GetComponents<uv::BoxCollider>().empty());
}

// Checks MergeCells by what its rectangles cover, not by which ones it picks, so the way it merges
// may change as long as coverage stays exact and the counts stay within their limits.
TEST(TilemapMerge, RectanglesCoverExactlyTheFilledCells)
{
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        // An upper limit, not an exact count. In the checkerboard no two filled cells share a
        // side, so its six cells cannot be merged and six is also the least possible.
        size_t maxRects;
    };
    std::vector<Case> cases = {
        {"room walls", kRoom, 6},
        {"empty", {"....", "...."}, 0},
        {"full", {"WWWW", "WWWW", "WWWW"}, 1},
        {"checkerboard", {"W.W.", ".W.W", "W.W."}, 6},
        {"L shape", {"W...", "W...", "WWWW"}, 2},
        {"ring", {"WWWWW", "W...W", "W...W", "WWWWW"}, 4},
    };
    // A seeded scatter as well, to catch overlaps the hand-made shapes miss.
    std::vector<std::string> scatter(23, std::string(17, '.'));
    uint32_t s = 7;
    for (auto& row : scatter) {
        for (auto& ch : row) {
            // Unsigned arithmetic wraps at 32 bits, so the fixed seed gives the same pattern on
            // every run and platform.
            s = s * 1664525u + 1013904223u;
            // The top four bits give a number from 0 to 15, and 0 to 8 fill the cell, so about 9
            // cells in 16 are walls. The high bits are used because the low bits of such a
            // generator repeat after short cycles.
            ch = (s >> 28) < 9 ? 'W' : '.';
        }
    }
    // The limit is the total number of cells, 391, which separate rectangles cannot exceed. This
    // case is about coverage and overlaps, not about how few rectangles come out.
    cases.push_back({"scatter", scatter, 17 * 23});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto want = CellsOf(c.picture, [](char ch) { return ch == 'W'; });
        int h = static_cast<int>(c.picture.size());
        // Takes the width from the first row, so a picture needs at least one row and all its rows
        // must be equally long.
        int w = static_cast<int>(c.picture[0].size());
        auto rects = uv::MergeCells(w, h, [&](uv::Cell cell) { return want.count({cell.x, cell.y}) != 0; });
        std::set<std::pair<int, int>> covered;
        size_t area = 0;
        for (const auto& r : rects) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h);
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) covered.insert({x, y});
            // Counts a shared cell once per rectangle, while the set keeps it once. Two 2 x 1
            // rectangles sharing a cell give an area of 4 but only 3 covered cells, so equal
            // numbers mean no overlap.
            area += static_cast<size_t>(r.w * r.h);
        }
        EXPECT_EQ(covered, want);
        EXPECT_EQ(area, covered.size()) << "rectangles overlap";
        EXPECT_LE(rects.size(), c.maxRects);
    }
}

// ---- Broken maps -------------------------------------------------------------------------------

/// A valid 3 x 2 map with two tilesets (ids 1-4 and 11-12) that each case breaks in one place.
uv::Json ValidMap()
{
    // Other tests depend on positions in this text: layer 0 holds the tiles, entry 2 of its data
    // is an empty cell, layer 1 holds the object, and its first property is the template. Ids 5 to
    // 10 belong to neither tileset, and the last valid id is 11 + 2 - 1 = 12.
    return uv::Json::parse(R"({
        "type": "map", "orientation": "orthogonal", "infinite": false,
        "width": 3, "height": 2, "tilewidth": 16, "tileheight": 16,
        "tilesets": [
            {"firstgid": 1, "name": "a", "tilewidth": 16, "tileheight": 16, "tilecount": 4, "columns": 2,
             "image": "a.png", "imagewidth": 32, "imageheight": 32},
            {"firstgid": 11, "name": "b", "tilewidth": 16, "tileheight": 16, "tilecount": 2, "columns": 2,
             "image": "b.png", "imagewidth": 32, "imageheight": 16}
        ],
        "layers": [
            {"name": "Walls", "type": "tilelayer", "width": 3, "height": 2, "data": [1, 2, 0, 0, 11, 12],
             "properties": [{"name": "tag", "type": "string", "value": "Tiles/Walls"}]},
            {"name": "Things", "type": "objectgroup", "objects": [
                {"id": 1, "name": "Box", "x": 0, "y": 0, "width": 16, "height": 16,
                 "properties": [{"name": "template", "type": "string", "value": "templates/MapTestCrate"},
                                {"name": "MapTestCrate.Hits", "type": "int", "value": 2}]}
            ]}
        ]
    })");
}

// Each case makes one change to the valid map and then checks three things in the error: the file,
// the JSON path and part of the text.
TEST(TilemapLoad, BrokenMapsGiveContentErrorsNamingTheFileAndPlace)
{
    // The unbroken map has to load first. Otherwise a mistake in ValidMap itself could make cases
    // fail for a reason other than their own change.
    ASSERT_NO_THROW(uv::LoadTilemapFromText(ValidMap().dump(), "maps/broken.tmj"));
    using uv::Json;
    struct Case {
        const char* name;
        // Edits the parsed map in place, so a case can also remove a key or give a value the wrong
        // type.
        std::function<void(Json&)> breakIt;
        std::string where;  // JSON path in the message
        const char* what;   // part of the message
    };
    // The return type has to be written out: without `-> Json&` the lambda would return a copy,
    // and the edits made by the cases would be lost.
    auto layer = [](Json& m, int i) -> Json& { return m["layers"][static_cast<size_t>(i)]; };
    std::string deepest = "/layers";
    // Adds 17 steps, one more than the 16 levels allowed. The case itself nests 20 groups, so the
    // error has to name the place where the limit is first passed, not the innermost group.
    for (int i = 0; i <= 16; ++i) deepest += "/0/layers";
    // Some expected values follow from the edits. Six tiles in two columns need three rows, 48
    // pixels in an image 32 high. Sides of 4096 are each allowed, but together they make 16777216
    // cells, over the 4194304 limit. 4294967296 is one more than 32 bits can hold. Flags come off
    // before an id is reported, so the flagged one reads 99. Removing the template property moves
    // the override to index 0, hence the path ending in properties/0/name.
    const std::vector<Case> cases = {
        {"short data", [&](Json& m) { layer(m, 0)["data"].erase(5); }, "/layers/0/data", "expected 6 tile ids (3 x 2), found 5"},
        {"long data", [&](Json& m) { layer(m, 0)["data"].push_back(1); }, "/layers/0/data", "found 7"},
        {"data not a list", [&](Json& m) { layer(m, 0)["data"] = "1,2"; }, "/layers/0/data", "expected a list of tile ids"},
        {"id past every tileset", [&](Json& m) { layer(m, 0)["data"][2] = 13; }, "/layers/0/data/2", "tile id 13 is past every tileset (the last id is 12)"},
        {"flagged id past every tileset", [&](Json& m) { layer(m, 0)["data"][2] = 0x80000000u | 99u; }, "/layers/0/data/2", "tile id 99 is past every tileset"},
        {"id between tilesets", [&](Json& m) { layer(m, 0)["data"][2] = 7; }, "/layers/0/data/2", "tile id 7 is in no tileset"},
        {"flags on an empty cell", [&](Json& m) { layer(m, 0)["data"][2] = 0x40000000u; }, "/layers/0/data/2", "empty cell carries flip flags"},
        {"id too large", [&](Json& m) { layer(m, 0)["data"][2] = 4294967296ull; }, "/layers/0/data/2", "expected a whole number from 0 to 4294967295"},
        {"negative id", [&](Json& m) { layer(m, 0)["data"][2] = -1; }, "/layers/0/data/2", "expected a whole number"},
        {"fractional id", [&](Json& m) { layer(m, 0)["data"][2] = 1.5; }, "/layers/0/data/2", "found a number"},
        {"tile width 0", [](Json& m) { m["tilewidth"] = 0; }, "/tilewidth", "from 1 to 4096, found 0"},
        {"tile height 0", [](Json& m) { m["tileheight"] = 0; }, "/tileheight", "from 1 to 4096, found 0"},
        {"tileset tile size 0", [](Json& m) { m["tilesets"][0]["tilewidth"] = 0; }, "/tilesets/0/tilewidth", "found 0"},
        {"negative width", [](Json& m) { m["width"] = -3; }, "/width", "found -3"},
        {"negative height", [](Json& m) { m["height"] = -2; }, "/height", "found -2"},
        {"missing width", [](Json& m) { m.erase("width"); }, "/width", "missing"},
        {"absurd side", [](Json& m) { m["width"] = 1000000000; }, "/width", "from 1 to 4096"},
        {"absurd area", [](Json& m) { m["width"] = 4096; m["height"] = 4096; }, "/width", "more than 4194304 cells"},
        {"absurd layer area", [&](Json& m) { layer(m, 0)["width"] = 4000; layer(m, 0)["height"] = 4000; }, "/layers/0/width", "more than 4194304 cells"},
        {"negative layer width", [&](Json& m) { layer(m, 0)["width"] = -3; }, "/layers/0/width", "found -3"},
        {"isometric", [](Json& m) { m["orientation"] = "isometric"; }, "/orientation", "expected an orthogonal map"},
        {"infinite", [](Json& m) { m["infinite"] = true; }, "/infinite", "infinite maps are not read"},
        {"not a map", [](Json& m) { m["type"] = "tileset"; }, "/type", "expected \"map\""},
        {"layers not a list", [](Json& m) { m["layers"] = Json::object(); }, "/layers", "expected a list"},
        {"layer not an object", [](Json& m) { m["layers"][0] = 5; }, "/layers/0", "expected a layer"},
        {"unknown layer type", [&](Json& m) { layer(m, 0)["type"] = "hexlayer"; }, "/layers/0/type", "unknown layer type 'hexlayer'"},
        {"image layer", [&](Json& m) { layer(m, 0)["type"] = "imagelayer"; }, "/layers/0/type", "image layers are not read"},
        {"bad base64", [&](Json& m) { layer(m, 0)["encoding"] = "base64"; layer(m, 0)["data"] = "AQ*A"; }, "/layers/0/data", "expected base64"},
        {"short base64", [&](Json& m) { layer(m, 0)["encoding"] = "base64"; layer(m, 0)["data"] = "AQAAAA=="; }, "/layers/0/data", "expected 6 tile ids (3 x 2), found 1"},
        {"compressed", [&](Json& m) { layer(m, 0)["encoding"] = "base64"; layer(m, 0)["compression"] = "zlib"; }, "/layers/0/compression", "compressed tile data is not read"},
        {"unknown encoding", [&](Json& m) { layer(m, 0)["encoding"] = "xml"; }, "/layers/0/encoding", "expected \"csv\" or \"base64\""},
        {"tiles beyond the image", [](Json& m) { m["tilesets"][0]["tilecount"] = 6; }, "/tilesets/0/tilecount", "do not fit in the 32x32 image"},
        {"overlapping tilesets", [](Json& m) { m["tilesets"][1]["firstgid"] = 3; }, "/tilesets", "overlap"},
        {"tileset without a file system", [](Json& m) { m["tilesets"][1] = {{"firstgid", 11}, {"source", "b.tsj"}}; }, "/tilesets/1/source", "no tileset file at 'maps/b.tsj'"},
        {"XML tileset", [](Json& m) { m["tilesets"][1] = {{"firstgid", 11}, {"source", "b.tsx"}}; }, "/tilesets/1/source", "XML tilesets are not read"},
        {"image outside content", [](Json& m) { m["tilesets"][0]["image"] = "../../a.png"; }, "/tilesets/0/image", "leaves the content folder"},
        {"unknown property type", [&](Json& m) { layer(m, 0)["properties"][0]["type"] = "vector"; }, "/layers/0/properties/0/type", "unknown property type 'vector'"},
        {"tag not a string", [&](Json& m) { layer(m, 0)["properties"][0] = {{"name", "tag"}, {"type", "int"}, {"value", 3}}; }, "/layers/0/properties/0/value", "'tag' to be a string"},
        {"twice the same property", [&](Json& m) { layer(m, 0)["properties"].push_back(layer(m, 0)["properties"][0]); }, "/layers/0/properties/1/name", "given twice"},
        {"bad collider kind", [&](Json& m) { layer(m, 0)["properties"].push_back({{"name", "collider"}, {"value", "soft"}}); }, "/layers/0/properties/1/value", "\"none\", \"solid\" or \"trigger\""},
        {"physics layer out of range", [&](Json& m) { layer(m, 0)["properties"].push_back({{"name", "physicsLayer"}, {"type", "int"}, {"value", 32}}); }, "/layers/0/properties/1/value", "from 0 to 31"},
        {"Tiled object template", [&](Json& m) { layer(m, 1)["objects"][0]["template"] = "box.tx"; }, "/layers/1/objects/0/template", "Tiled object templates (.tx) are not read"},
        {"override without template", [&](Json& m) { layer(m, 1)["objects"][0]["properties"].erase(0); }, "/layers/1/objects/0/properties/0/name", "needs a 'template' property"},
        {"bad override name", [&](Json& m) { layer(m, 1)["objects"][0]["properties"][1]["name"] = "MapTestCrate."; }, "/layers/1/objects/0/properties/1/name", "expected \"Component.Field\""},
        {"plain property on a template object", [&](Json& m) { layer(m, 1)["objects"][0]["properties"][1]["name"] = "Hits"; }, "/layers/1/objects/0/properties/1/name", "found 'Hits'"},
        {"collider on a point", [&](Json& m) { auto& o = layer(m, 1)["objects"][0]; o["point"] = true; o["properties"] = Json::array({{{"name", "collider"}, {"value", "solid"}}}); }, "/layers/1/objects/0/properties/0", "a collider needs a rectangle"},
        {"coordinate not a number", [&](Json& m) { layer(m, 1)["objects"][0]["x"] = "left"; }, "/layers/1/objects/0/x", "expected a number, found a string"},
        {"absurd coordinate", [&](Json& m) { layer(m, 1)["objects"][0]["y"] = 1e300; }, "/layers/1/objects/0/y", "expected a number from"},
        {"tile object past every tileset", [&](Json& m) { layer(m, 1)["objects"][0]["gid"] = 40; }, "/layers/1/objects/0/gid", "past every tileset"},
        {"groups nest too deeply", [](Json& m) {
             Json inner = m["layers"];
             // Each pass wraps what exists so far in one more group, so the original layers end up
             // innermost.
             for (int i = 0; i < 20; ++i) inner = Json::array({{{"name", "G"}, {"type", "group"}, {"layers", inner}}});
             m["layers"] = inner;
         }, deepest, "nest more than 16 deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh map for each case keeps one breakage from adding to the next.
        Json m = ValidMap();
        c.breakIt(m);
        try {
            uv::LoadTilemapFromText(m.dump(), "maps/broken.tmj");
            // Reached only if loading succeeded. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const uv::ContentError& e) {
            std::string msg = e.what();
            EXPECT_EQ(e.File(), "maps/broken.tmj");
            // The colon after the path pins its end: an error at "/layers/0/data/2" does not pass
            // for one expected at "/layers/0/data".
            EXPECT_NE(msg.find(std::string("maps/broken.tmj: ") + c.where + ":"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
        }
    }
    // Text that is not JSON at all.
    EXPECT_THROW(uv::LoadTilemapFromText("{\"width\": 3,", "maps/broken.tmj"), uv::ContentError);
}

// Covers errors that depend on other files, with real maps in the content folder, and then one
// that can only show when the object is spawned.
TEST_F(TilemapTest, FilesTheMapNamesAreCheckedWhenItLoads)
{
    struct Case {
        const char* name;
        // Takes no arguments and drops the result, so a direct load and a spawn through a
        // component can share the same checks.
        std::function<void()> load;
        const char* file;
        const char* what;
    };
    const Case cases[] = {
        {"missing map", [] { uv::LoadTilemap("nowhere.tmj"); }, "nowhere.tmj", "missing"},
        {"missing template", [] { uv::LoadTilemap("missing_template.tmj"); }, "missing_template.tmj",
         "/layers/0/objects/0/properties: no template at 'templates/NoSuchThing'"},
        {"missing tileset file", [] { uv::LoadTilemap("missing_tileset.tmj"); }, "missing_tileset.tmj",
         "/tilesets/0/source: no tileset file at 'nowhere.tsj'"},
        {"broken map under a component", [this] { Spawn("templates/BrokenRoomMap"); }, "missing_tileset.tmj",
         "no tileset file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.load();
            ADD_FAILURE() << "no error";
        } catch (const uv::ContentError& e) {
            // In the component case this is still the map's name and not the template's: the error
            // points to the file that has to be corrected.
            EXPECT_EQ(e.File(), c.file);
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
    // Has to run before the root below is created, as that would add to the count.
    EXPECT_EQ(world->ObjectCount(), 0u) << "a broken map under a template leaves nothing behind";

    // An override that the template's component cannot take fails when the object spawns, naming
    // the map and the object.
    uv::Json m = ValidMap();
    m["layers"][1]["objects"][0]["properties"][1]["name"] = "MapTestCrate.Weight";
    // Loading stands outside the try block because it is expected to succeed: the property name
    // has a valid "Component.Field" form, and whether the field exists only comes up in
    // BuildTilemap.
    auto map = uv::LoadTilemapFromText(m.dump(), "maps/override.tmj");
    uv::Object* root = world->CreateObject("Map");
    try {
        uv::BuildTilemap(map, *root);
        ADD_FAILURE() << "no error";
    } catch (const uv::ContentError& e) {
        std::string msg = e.what();
        EXPECT_EQ(e.File(), "maps/override.tmj");
        // The path leads to the object in the file, and the name and id help to find it in the
        // editor.
        EXPECT_NE(msg.find("/layers/1/objects/0: object 'Box' (id 1)"), std::string::npos) << msg;
        EXPECT_NE(msg.find("unknown field 'Weight'"), std::string::npos) << msg;
    }
}

}  // namespace

// Gives the object layer a wrap template and expects each spawned object to become the child of
// its own copy of it. Then it tries wrappers that cannot be used.
TEST_F(TilemapTest, AWrapLayerPutsEachTemplatedObjectUnderItsOwnArea)
{
    uv::Json m = ValidMap();
    // The property sits on the layer and not on the object, so the object's own template and
    // override stay as ValidMap wrote them.
    m["layers"][1]["properties"] = uv::Json::parse(R"([{"name": "wrap", "type": "string", "value": "templates/MapTestArea.json"}])");
    uv::Object* root = world->CreateObject("Map");
    root->SetPosition({3, 4});
    uv::BuildTilemap(uv::LoadTilemapFromText(m.dump(), "maps/wrapped.tmj"), *root);
    uv::Object* area = root->Find("Things/BoxArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Tag(), "Area");
    // Must hold before Child(0) is read. It also shows that the wrapper brings no children of its
    // own and holds just the one object.
    ASSERT_EQ(area->ChildCount(), 1u);
    uv::Object* box = area->Child(0);
    EXPECT_EQ(box->Name(), "Box");
    EXPECT_EQ(box->GetComponent<MapTestCrate>()->Hits, 2) << "the object keeps its overrides";
    EXPECT_EQ(area->Position(), box->Position()) << "the area sits where the object does";
    // Box fills the top-left tile of a map 3 x 2 tiles in size, so its centre is {0.5, 1.5} from
    // the bottom-left corner. The root at {3, 4} makes that {3.5, 5.5}.
    EXPECT_EQ(box->Position(), (uv::Vec2{3.5f, 5.5f}));
    EXPECT_TRUE(box->ActiveInHierarchy());

    struct Case {
        const char* name;
        const char* wrap;
        const char* what;
    };
    const Case broken[] = {
        {"missing wrapper", "templates/NoSuchArea", "wrapper of object 'Box' (id 1) from template 'templates/NoSuchArea'"},
        {"wrapper with children", "templates/MapTestCrate", "has children: the object must be its first child"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        // Overwrites the same property on each pass, so the map needs no reset between cases.
        m["layers"][1]["properties"][0]["value"] = c.wrap;
        try {
            // Each case builds under its own root, so it does not depend on what the failed build
            // before it left behind.
            uv::Object* other = world->CreateObject("Other");
            // Loading and building share the try block, so the test accepts the error from either
            // step as long as it names the map file.
            uv::BuildTilemap(uv::LoadTilemapFromText(m.dump(), "maps/wrapped.tmj"), *other);
            ADD_FAILURE() << "no error";
        } catch (const uv::ContentError& e) {
            EXPECT_EQ(e.File(), "maps/wrapped.tmj");
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}
