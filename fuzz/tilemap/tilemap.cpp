// Feeds arbitrary bytes to the Tiled map loader. An external tileset named by the map is read from
// the same bytes, so the tileset reader sees them too. A map that loads is built into a world
// (layers, colliders, objects), asked for tiles and pictures, merged into rectangles and searched
// for a path. Any outcome but a built map or a ContentError is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/content/content_error.h"
#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/tilemap/tilemap.h"

namespace {

void Visit(const std::vector<uv::MapLayerData>& layers, const uv::TilemapData& map)
{
    for (const auto& layer : layers) {
        if (layer.kind == uv::MapLayerData::Kind::Tiles) {
            auto rects = uv::MergeCells(layer.width, layer.height, [&](uv::Cell c) {
                return layer.gids[static_cast<size_t>(c.y) * static_cast<size_t>(layer.width) + static_cast<size_t>(c.x)] != 0;
            });
            for (const auto& r : rects) {
                uint32_t gid = layer.gids[static_cast<size_t>(r.y) * static_cast<size_t>(layer.width) + static_cast<size_t>(r.x)];
                (void)map.SpriteOf(map.Resolve(gid));
            }
        }
        Visit(layer.layers, map);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = [] {
        uv::packaged::SetRoot(UV_SOURCE_DIR "/tests/content/maps");
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const uv::TilemapData> map;
    try {
        map = uv::LoadTilemapFromText(text, "maps/fuzz.tmj", [&text](const std::string&) { return text; });
    } catch (const uv::ContentError&) {
        return 0;
    }
    Visit(map->layers, *map);

    auto world = std::make_unique<uv::World>();
    uv::Object* root = world->CreateObject("Map");
    try {
        uv::BuildTilemap(map, *root);
    } catch (const uv::ContentError&) {
    }
    auto& grid = world->Service<uv::NavGrid>();
    grid.Offer(*root);
    if (grid.Ready()) {
        uv::Vec2 extent{static_cast<float>(map->width) * map->cellSize.x, static_cast<float>(map->height) * map->cellSize.y};
        (void)grid.FindPath({0.5f, 0.5f}, {extent.x - 0.5f, extent.y - 0.5f}, 0.3f);
    }
    for (auto* tm : root->GetComponentsInChildren<uv::Tilemap>()) {
        (void)tm->TileSprite({0, 0});
        (void)tm->GetTile(tm->WorldToCell({1e30f, -1e30f}));
    }
    world->Step(1.0f / 60.0f);
    world.reset();
    uv::resources::Clear();
    return 0;
}
