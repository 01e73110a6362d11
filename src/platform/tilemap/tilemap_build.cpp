// Turning a loaded map into scene objects: a child per layer, tile layers as Tilemap components,
// merged colliders, objects from templates with their overrides, and plain map objects.
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/tilemap/tilemap.h"

namespace uv {
namespace {

// Turns the layer tree of a loaded map into scene objects, each created inactive, filled and then
// switched on. BuildLayers makes the object of a layer and passes it to BuildTiles or
// BuildObjects, or calls itself for a group, so the objects nest as the layers do. A map object
// that names a template goes through Spawned, while a plain one is put together in place. The map
// and the options are read by these steps and not changed. A template that cannot be spawned ends
// the build with a ContentError that points at the map object.
class MapBuilder {
public:
    MapBuilder(const std::shared_ptr<const TilemapData>& map, const TilemapBuildOptions& options)
        : map_(map), options_(options)
    {
    }

    void BuildLayers(const std::vector<MapLayerData>& layers, Object& parent)
    {
        for (const auto& layer : layers) {
            Object* o = parent.GetWorld().CreateObjectInactive(layer.name.empty() ? "Layer" : layer.name, parent.Scene());
            o->SetParent(&parent, false);
            o->SetTag(layer.tag);
            o->SetLayer(layer.physicsLayer);
            o->SetLocalPosition(layer.offset);
            switch (layer.kind) {
                case MapLayerData::Kind::Tiles: BuildTiles(layer, *o); break;
                case MapLayerData::Kind::Objects:
                    // With objects turned off the layer still gets its own object, just without
                    // children.
                    if (options_.objects) BuildObjects(layer, *o);
                    break;
                case MapLayerData::Kind::Group: BuildLayers(layer.layers, *o); break;
            }
            // Comes last, once components and children are in place; a layer inside a group is
            // therefore switched on while the group's object is still inactive.
            o->SetActive(true);
        }
    }

private:
    void BuildTiles(const MapLayerData& layer, Object& o)
    {
        auto* tm = o.AddComponent<Tilemap>();
        tm->Assign(map_, layer.width, layer.height, map_->cellSize, layer.gids, layer.flips);
        tm->visible = layer.visible;
        tm->opacity = layer.opacity;
        tm->sortingLayer = layer.sortingLayer;
        tm->sortingOrder = layer.sortingOrder;
        if (options_.colliders && layer.collider != MapCollider::None) {
            // Needs Assign to have run, since size and tiles are read back from the component. A
            // merged rectangle of 3x1 cells at cell (2, 0), with cells of 1x1, becomes one box of
            // size 3x1 centred on (3.5, 0.5).
            auto rects = MergeCells(tm->Width(), tm->Height(), [tm](Cell c) { return tm->HasTile(c); });
            AddCellColliders(o, rects, tm->CellSize(), layer.collider == MapCollider::Trigger);
        }
    }

    void BuildObjects(const MapLayerData& layer, Object& layerObject)
    {
        for (const auto& data : layer.objects) {
            if (!data.templatePath.empty()) {
                // Objects from templates get no MapObject component and take no tag or physics
                // layer from the map layer here; the map's settings reach them as overrides.
                Spawned(data, layer.wrapTemplate, layerObject);
                continue;
            }
            std::string name = data.name.empty() ? "Object" + std::to_string(data.id) : data.name;
            Object* o = layerObject.GetWorld().CreateObjectInactive(name, layerObject.Scene());
            o->SetParent(&layerObject, false);
            o->SetTag(data.type.empty() ? layer.tag : data.type);
            o->SetLayer(layer.physicsLayer);
            o->SetLocalPosition(data.position);
            o->SetLocalRotation(data.rotation);
            auto* mo = o->AddComponent<MapObject>();
            mo->id = data.id;
            mo->type = data.type;
            mo->shape = data.shape;
            mo->size = data.size;
            mo->points = data.points;
            mo->properties = data.properties;
            if (data.shape == MapObjectData::Shape::Tile) AddTileSprite(data, *o);
            if (options_.colliders && data.collider != MapCollider::None)
                AddAreaCollider(*o, data.shape == MapObjectData::Shape::Ellipse, data.size,
                                 data.collider == MapCollider::Trigger);
            o->SetActive(true);
        }
    }

    void Spawned(const MapObjectData& data, const std::string& wrapTemplate, Object& layerObject)
    {
        Object* wrapper = nullptr;
        if (!wrapTemplate.empty()) {
            SpawnOptions around;
            around.parent = &layerObject;
            // The position is local to the layer, so the layer's offset must already be set, as
            // BuildLayers does before it builds the content.
            around.position = layerObject.TransformPoint(data.position);
            around.inactive = true;
            try {
                wrapper = Spawn(wrapTemplate, around);
            } catch (const ContentError& e) {
                throw ContentError(map_->file, data.where, "wrapper of object '" + data.name + "' (id " +
                                                               std::to_string(data.id) + ") from template '" +
                                                               wrapTemplate + "': " + e.what());
            }
            // Checked before the object itself is spawned under the wrapper, because afterwards
            // the count could no longer be 0.
            if (wrapper->ChildCount() != 0)
                throw ContentError(map_->file, data.where, "wrapper template '" + wrapTemplate +
                                                               "' has children: the object must be its first child");
            wrapper->SetName((data.name.empty() ? "Object" + std::to_string(data.id) : data.name) + "Area");
        }
        SpawnOptions spawn;
        spawn.parent = wrapper != nullptr ? wrapper : &layerObject;
        spawn.position = layerObject.TransformPoint(data.position);
        // The layer's rotation is added because the position given with it is already converted
        // out of the layer's space. The wrapper gets no rotation from the map.
        spawn.rotation = layerObject.Rotation() + data.rotation;
        spawn.overrides = &data.overrides;
        spawn.overridesFile = map_->file;
        spawn.inactive = true;
        Object* o = nullptr;
        try {
            o = Spawn(data.templatePath, spawn);
        } catch (const ContentError& e) {
            throw ContentError(map_->file, data.where, "object '" + data.name + "' (id " + std::to_string(data.id) +
                                                           ") from template '" + data.templatePath + "': " + e.what());
        }
        if (!data.name.empty()) o->SetName(data.name);
        // The object goes first, while its wrapper is still inactive.
        o->SetActive(true);
        if (wrapper != nullptr) wrapper->SetActive(true);
    }

    void AddTileSprite(const MapObjectData& data, Object& o)
    {
        auto* sr = o.AddComponent<SpriteRenderer>();
        sr->sprite = *map_->SpriteOf(data.tile);
        // The loader stores the centre of a tile object as its position, so the sprite has to be
        // centred on that point too.
        sr->sprite.pivot = {0.5f, 0.5f};
        sr->size = data.size;
        sr->flipX = (data.tile.flips & kFlipHorizontal) != 0;
        sr->flipY = (data.tile.flips & kFlipVertical) != 0;
    }

    std::shared_ptr<const TilemapData> map_;
    TilemapBuildOptions options_;
};

}  // namespace

Object& BuildTilemap(const std::shared_ptr<const TilemapData>& map, Object& root, const TilemapBuildOptions& options)
{
    if (map == nullptr) throw ContentError("<code>", "", "BuildTilemap was given no map");
    MapBuilder(map, options).BuildLayers(map->layers, root);
    return root;
}

}  // namespace uv
