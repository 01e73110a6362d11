#pragma once
// The tile maps of the floors' geometry, asked whether a point lies on the floor (enemy spawns and
// bombs keep what they place on it). Tile layers of maps built when the scene starts cannot be
// listed in the settings: the layers whose object carries TilesTag are added when the scene
// starts.
#include <string>
#include <vector>

#include "flow/SingletonManager.h"
#include "platform/content/registry.h"
#include "platform/core/handle.h"
#include "platform/tilemap/tilemap.h"

class LevelTiles : public SingletonManager<LevelTiles> {
public:
    std::vector<uv::Ref<uv::Tilemap>> LevelTileMaps;
    /// Tag of the scene's tile layers to add on start ("" adds none).
    std::string TilesTag;

    template <class V>
    void fields(V& v)
    {
        v("LevelTileMaps", LevelTileMaps);
        v("TilesTag", TilesTag);
    }

    /// The tile map with a tile in the cell of world point (x, y), or none; of several, the last
    /// in list order.
    uv::Tilemap* ExistTileInPosition(float x, float y) const;

protected:
    void Awake() override { init(); }
    void Start() override;
};
