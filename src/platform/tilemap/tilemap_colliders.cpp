// Physics colliders for the cells of tile layers and for map areas: static colliders (no
// Rigidbody), which take their object's tag and physics layer.
#include <algorithm>

#include "platform/physics/physics.h"
#include "platform/tilemap/tilemap.h"

namespace uv {

void AddCellColliders(Object& layerObject, const std::vector<CellRect>& rects, Vec2 cellSize, bool trigger)
{
    for (const CellRect& r : rects) {
        auto* box = layerObject.AddComponent<BoxCollider>();
        auto w = static_cast<float>(r.w), h = static_cast<float>(r.h);
        box->SetSize({w * cellSize.x, h * cellSize.y});
        box->SetOffset({(static_cast<float>(r.x) + w / 2) * cellSize.x, (static_cast<float>(r.y) + h / 2) * cellSize.y});
        box->SetTrigger(trigger);
    }
}

void AddAreaCollider(Object& object, bool ellipse, Vec2 size, bool trigger)
{
    if (ellipse) {
        auto* circle = object.AddComponent<CircleCollider>();
        circle->SetRadius(std::max(size.x, size.y) / 2);
        circle->SetTrigger(trigger);
        return;
    }
    auto* box = object.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
}

}  // namespace uv
