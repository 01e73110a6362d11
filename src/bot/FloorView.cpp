#include "bot/FloorView.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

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
struct Rock {
    OreController* ore;
    uv::Vec2 at;
    FloorsManager* floor;  // the first floor manager above it, or none
};

/// The floor each rock was found under, kept from look to look: a rock stays under the floor it
/// was placed in, so only a rock new to the bot (or moved under another parent) has its floor
/// looked up again.
struct RockFloors {
    struct Entry {
        uv::ComponentId rock;
        const uv::Object* parent = nullptr;
        uv::Ref<FloorsManager> floor;
        bool hasFloor = false;
    };
    std::unordered_map<const OreController*, Entry> known;
};

FloorsManager* FloorAbove(RockFloors& cache, OreController& ore)
{
    const uv::Object& rock = ore.GetObject();
    const uv::Object* parent = rock.Parent();
    auto it = cache.known.find(&ore);
    if (it != cache.known.end() && it->second.rock == ore.Id() && it->second.parent == parent) {
        FloorsManager* floor = it->second.floor.Get();
        if (floor != nullptr || !it->second.hasFloor) return floor;
    }
    FloorsManager* floor = rock.GetComponentInParent<FloorsManager>(true);
    cache.known[&ore] = {ore.Id(), parent, floor, floor != nullptr};
    return floor;
}

/// Every rock of the world, asleep ones included, with its place and its floor: one look at the
/// world's rocks for the whole view.
std::vector<Rock> Rocks(uv::World& world)
{
    auto& cache = world.Service<RockFloors>();
    const std::vector<OreController*> ores = world.FindAll<OreController>(true);
    // Rocks mined away leave their entries behind: drop them once they outnumber the living.
    if (cache.known.size() > 2 * ores.size() + 64) cache.known.clear();
    std::vector<Rock> rocks;
    rocks.reserve(ores.size());
    for (OreController* ore : ores) rocks.push_back({ore, ore->GetObject().Position(), FloorAbove(cache, *ore)});
    return rocks;
}

/// The floor of the rock nearest `point`.
FloorsManager* FloorOf(const std::vector<Rock>& rocks, uv::Vec2 point)
{
    FloorsManager* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Rock& rock : rocks) {
        if (rock.floor == nullptr) continue;
        const float d = (rock.at - point).Length();
        if (d < bestDistance) {
            bestDistance = d;
            best = rock.floor;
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
    const std::vector<Rock> rocks = Rocks(world);
    view.floor = FloorOf(rocks, player);
    if (view.floor == nullptr) return view;
    for (const Rock& rock : rocks) {
        OreController* ore = rock.ore;
        if (!ore->IsActiveAndEnabled() || ore->isDestroyed) continue;
        if (!view.InView(rock.at) || rock.floor != view.floor) continue;
        view.rocks.push_back({ore, rock.at, ore->RockStats.asset.get(), ore->ActHealth()});
    }
    for (IEnemyEntity* enemy : view.floor->LevelEnemies()) {
        if (enemy->isDeath()) continue;
        uv::Object* body = enemy->EnemyObject().Get();
        if (body == nullptr || !body->ActiveInHierarchy() || !view.InView(body->Position())) continue;
        view.enemies.push_back({enemy, body->Position()});
    }
    for (ChangeFloor* area : world.FindAll<ChangeFloor>()) {
        const uv::Vec2 at = area->GetObject().Position();
        if (!view.InView(at) || FloorOf(rocks, at) != view.floor) continue;
        view.exit = &area->GetObject();
        view.exitPosition = at;
        break;
    }
    return view;
}
