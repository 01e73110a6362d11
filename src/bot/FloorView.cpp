#include "bot/FloorView.h"

#include <cmath>
#include <limits>

#include "platform/core/world.h"
#include "platform/render/render.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "vocabulary/IEnemyEntity.h"
#include "world/ChangeFloor.h"
#include "world/CompassManager.h"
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

CompassReading ReadCompass()
{
    // The alert over the player's head shows while the player is in range of the ladder's signal.
    PlayerManager* pm = PlayerManager::current();
    PlayerController* pc = pm != nullptr ? pm->GetObject().GetComponent<PlayerController>() : nullptr;
    const uv::Object* alert = pc != nullptr ? pc->LadderAlert.Get() : nullptr;
    CompassManager* compass = CompassManager::current();
    const auto shown = compass != nullptr ? compass->Shown() : CompassManager::Display::None;
    // Without the alert the compass says nothing: an arrow left from the floor above included.
    if (alert == nullptr || !alert->ActiveInHierarchy()) return CompassReading::Off;
    if (shown == CompassManager::Display::Ladder) return CompassReading::Found;
    switch (shown) {
        case CompassManager::Display::Far: return CompassReading::Far;
        case CompassManager::Display::Mid: return CompassReading::Mid;
        case CompassManager::Display::Close: return CompassReading::Close;
        default: return CompassReading::Off;
    }
}
}  // namespace

bool FloorView::InView(uv::Vec2 p) const
{
    return std::fabs(p.x - viewCentre.x) <= viewHalf.x && std::fabs(p.y - viewCentre.y) <= viewHalf.y;
}

FloorView FloorView::Look(uv::World& world, uv::Vec2 player)
{
    FloorView view;
    view.player = player;
    view.viewCentre = player;
    view.viewHalf = {15, 8.4f};
    if (const uv::Camera* camera = uv::Camera::Main()) {
        view.viewCentre = camera->GetObject().Position();
        view.viewHalf = {static_cast<float>(camera->referenceWidth) / camera->pixelsPerUnit / 2,
                         static_cast<float>(camera->referenceHeight) / camera->pixelsPerUnit / 2};
    }
    view.compass = ReadCompass();
    if (CompassManager* compass = CompassManager::current()) view.compassHeading = compass->Angle;
    view.floor = FloorOf(world, player);
    if (view.floor == nullptr) return view;
    for (OreController* ore : world.FindAll<OreController>()) {
        if (ore->isDestroyed) continue;
        const uv::Vec2 at = ore->GetObject().Position();
        if (!view.InView(at) || ore->GetObject().GetComponentInParent<FloorsManager>() != view.floor) continue;
        view.rocks.push_back({ore, at, ore->RockStats.asset.get(), ore->ActHealth()});
    }
    for (IEnemyEntity* enemy : view.floor->LevelEnemies()) {
        if (enemy->isDeath()) continue;
        uv::Object* body = enemy->EnemyObject().Get();
        if (body == nullptr || !body->ActiveInHierarchy() || !view.InView(body->Position())) continue;
        view.enemies.push_back({enemy, body->Position()});
    }
    for (ChangeFloor* area : world.FindAll<ChangeFloor>()) {
        const uv::Vec2 at = area->GetObject().Position();
        if (!view.InView(at) || FloorOf(world, at) != view.floor) continue;
        view.exit = &area->GetObject();
        view.exitPosition = at;
        break;
    }
    return view;
}
