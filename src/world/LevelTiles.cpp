/*
 * Gathers the scene's tagged tile maps at Start, then answers which of the listed maps has a tile
 * at a point.
 */
#include "world/LevelTiles.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(LevelTiles);

void LevelTiles::Start()
{
    if (TilesTag.empty()) return;
    for (uv::Tilemap* map : GetObject().GetWorld().FindAll<uv::Tilemap>(true)) {
        if (!map->GetObject().CompareTag(TilesTag) || map->GetObject().Scene() != GetObject().Scene()) continue;
        uv::Ref<uv::Tilemap> ref = map;
        // A map already listed in the settings is not added twice.
        if (std::find(LevelTileMaps.begin(), LevelTileMaps.end(), ref) == LevelTileMaps.end()) LevelTileMaps.push_back(ref);
    }
}

uv::Tilemap* LevelTiles::ExistTileInPosition(float x, float y) const
{
    uv::Tilemap* found = nullptr;
    for (const auto& ref : LevelTileMaps) {
        uv::Tilemap* map = ref.Get();
        // A listed map that has since gone gives null here and is skipped.
        if (map != nullptr && map->HasTileAt({x, y})) found = map;
    }
    return found;
}
