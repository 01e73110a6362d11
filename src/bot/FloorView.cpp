#include "bot/FloorView.h"

#include <limits>

#include "platform/world.h"
#include "vocabulary/IEnemyEntity.h"
#include "world/ChangeFloor.h"
#include "world/FloorsManager.h"
#include "world/OreController.h"

namespace {
FloorsManager* FloorOf(uv::World& world, uv::Vec2 point)
{
    FloorsManager* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (OreController* ore : world.FindAll<OreController>(true)) {
        auto* floor = ore->GetObject().GetComponentInParent<FloorsManager>(true);
        if (floor == nullptr) continue;
        const float d = (ore->GetObject().Position() - point).Length();
        if (d < bestDistance) {
            bestDistance = d;
            best = floor;
        }
    }
    return best;
}

bool OnLadderLayer(const OreController& ore)
{
    const uv::Object* parent = ore.GetObject().Parent();
    return parent != nullptr && parent->Name() == "LadderRocks";
}
}  // namespace

FloorView FloorView::Look(uv::World& world, uv::Vec2 player)
{
    FloorView view;
    view.floor = FloorOf(world, player);
    if (view.floor == nullptr) return view;
    for (OreController* ore : world.FindAll<OreController>()) {
        if (ore->isDestroyed) continue;
        if (ore->GetObject().GetComponentInParent<FloorsManager>() != view.floor) continue;
        view.rocks.push_back({ore, ore->GetObject().Position(), OnLadderLayer(*ore), ore->ActHealth()});
    }
    for (IEnemyEntity* enemy : view.floor->LevelEnemies()) {
        if (enemy->isDeath()) continue;
        uv::Object* body = enemy->EnemyObject().Get();
        if (body == nullptr || !body->ActiveInHierarchy()) continue;
        view.enemies.push_back({enemy, body->Position()});
    }
    for (ChangeFloor* area : world.FindAll<ChangeFloor>()) {
        const uv::Vec2 at = area->GetObject().Position();
        if (FloorOf(world, at) != view.floor) continue;
        view.exit = &area->GetObject();
        view.exitPosition = at;
        break;
    }
    return view;
}
