#include "bot/FloorView.h"

#include <bit>
#include <cmath>
#include <cstdint>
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

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(uv::Vec2 a, uv::Vec2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

/// The floor each rock was found under and where it was, kept from look to look. A rock stays
/// under the floor it was placed in, so only a rock new to the bot (or moved under another parent)
/// has its floor looked up again. Its place is worked out again only when its local position,
/// its parent or a transform of that parent's chain changed: the place is a function of those
/// alone, so a kept one is the very number a new reckoning would give.
struct RockFloors {
    struct Entry {
        uv::ComponentId rock;
        const uv::Object* parent = nullptr;
        uv::Ref<FloorsManager> floor;
        bool hasFloor = false;
        // The place, and what it was reckoned from: the rock's local position, its parent's own
        // transform and the stamp of the chain above the parent (no place yet while `placed` is off).
        bool placed = false;
        uv::Vec2 at;
        uv::Vec2 local;
        uv::Vec2 parentPosition;
        float parentRotation = 0;
        uv::Vec2 parentScale;
        const uv::Object* grandparent = nullptr;
        uint64_t above = 0;
    };
    /// An object above a rock as last seen: its own transform and its parent's stamp. It gets a
    /// new stamp whenever one of them changed; each object is checked once a look.
    struct Node {
        const uv::Object* parent = nullptr;
        uv::Vec2 position;
        float rotation = 0;
        uv::Vec2 scale;
        uint64_t parentStamp = 0;
        uint64_t stamp = 0;
        uint64_t checked = 0;  // the look it was last checked in
    };
    std::unordered_map<const OreController*, Entry> known;
    std::unordered_map<const uv::Object*, Node> nodes;
    /// The rocks of the last look in the world's order, with their entries.
    std::vector<std::pair<const OreController*, Entry*>> order;
    uint64_t look = 0;
    uint64_t nextStamp = 1;
    /// The object last asked about for a rock's grandparent in this look, and its stamp.
    const uv::Object* lastAbove = nullptr;
    uint64_t lastAboveStamp = 0;

    /// The stamp of the chain from `o` up to the root as it is now.
    uint64_t StampOf(const uv::Object& o)
    {
        Node& node = nodes[&o];  // stays in place while others are added
        if (node.checked == look && node.stamp != 0) return node.stamp;
        const uv::Object* parent = o.Parent();
        const uint64_t parentStamp = parent != nullptr ? StampOf(*parent) : 0;
        node.checked = look;
        if (node.stamp != 0 && node.parent == parent && node.parentStamp == parentStamp &&
            SameBits(node.position, o.LocalPosition()) && SameBits(node.rotation, o.LocalRotation()) &&
            SameBits(node.scale, o.LocalScale()))
            return node.stamp;
        node.parent = parent;
        node.parentStamp = parentStamp;
        node.position = o.LocalPosition();
        node.rotation = o.LocalRotation();
        node.scale = o.LocalScale();
        node.stamp = nextStamp++;
        return node.stamp;
    }
};

/// The entry of a rock, its floor looked up again when the rock is new or changed parent;
/// `floor` gets the floor.
RockFloors::Entry& EntryOf(RockFloors& cache, size_t index, OreController& ore, FloorsManager*& floor)
{
    const uv::Object& rock = ore.GetObject();
    const uv::Object* parent = rock.Parent();
    // The world lists its rocks in the same order look after look: try last look's entry first.
    auto& order = cache.order;
    bool added = false;
    if (index >= order.size() || order[index].first != &ore) {
        auto [it, isNew] = cache.known.try_emplace(&ore);
        added = isNew;
        if (index >= order.size()) order.resize(index + 1);
        order[index] = {&ore, &it->second};
    }
    RockFloors::Entry& e = *order[index].second;
    if (!added && e.rock == ore.Id() && e.parent == parent) {
        floor = e.floor.Get();
        if (floor != nullptr || !e.hasFloor) return e;
    }
    floor = rock.GetComponentInParent<FloorsManager>(true);
    e = {};
    e.rock = ore.Id();
    e.parent = parent;
    e.floor = floor;
    e.hasFloor = floor != nullptr;
    return e;
}

uv::Vec2 PlaceOf(RockFloors& cache, RockFloors::Entry& e, const uv::Object& rock)
{
    const uv::Vec2 local = rock.LocalPosition();
    const uv::Object* parent = e.parent;
    if (parent == nullptr) return local;
    const uv::Object* grandparent = parent->Parent();
    // Rocks of one floor share what is above their parents: ask for its stamp once for a run of them.
    if (grandparent != cache.lastAbove) {
        cache.lastAbove = grandparent;
        cache.lastAboveStamp = grandparent != nullptr ? cache.StampOf(*grandparent) : 0;
    }
    const uint64_t above = cache.lastAboveStamp;
    if (e.placed && e.above == above && e.grandparent == grandparent && SameBits(e.local, local) &&
        SameBits(e.parentPosition, parent->LocalPosition()) && SameBits(e.parentRotation, parent->LocalRotation()) &&
        SameBits(e.parentScale, parent->LocalScale()))
        return e.at;
    e.placed = true;
    e.at = rock.Position();
    e.local = local;
    e.parentPosition = parent->LocalPosition();
    e.parentRotation = parent->LocalRotation();
    e.parentScale = parent->LocalScale();
    e.grandparent = grandparent;
    e.above = above;
    return e.at;
}

/// Every rock of the world, asleep ones included, with its place and its floor: one look at the
/// world's rocks for the whole view.
std::vector<Rock> Rocks(uv::World& world)
{
    auto& cache = world.Service<RockFloors>();
    ++cache.look;
    cache.lastAbove = nullptr;
    cache.lastAboveStamp = 0;
    const std::vector<OreController*> ores = world.FindAll<OreController>(true);
    // Rocks mined away leave their entries behind: drop them once they outnumber the living.
    if (cache.known.size() > 2 * ores.size() + 64) {
        cache.known.clear();
        cache.nodes.clear();
        cache.order.clear();
    }
    std::vector<Rock> rocks;
    rocks.reserve(ores.size());
    for (size_t i = 0; i < ores.size(); ++i) {
        FloorsManager* floor = nullptr;
        RockFloors::Entry& e = EntryOf(cache, i, *ores[i], floor);
        rocks.push_back({ores[i], PlaceOf(cache, e, ores[i]->GetObject()), floor});
    }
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
