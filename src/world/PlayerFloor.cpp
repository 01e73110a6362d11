#include "world/PlayerFloor.h"

#include "platform/core/world.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "world/FloorsManager.h"

namespace {
// One current floor per world: a new world (a test, a fresh start) begins without one.
struct CurrentFloor {
    uv::Ref<FloorsManager> floor;
};
}  // namespace

void SetPlayerFloor(FloorsManager* floor)
{
    uv::World::Current().Service<CurrentFloor>().floor = floor;
    // The player's targeting asks this floor for the closest enemy.
    if (PlayerManager* pm = PlayerManager::current(); pm != nullptr && pm->PC != nullptr) {
        pm->PC->actLEM = floor;
        if (floor == nullptr) pm->PC->closestEnemyController = nullptr;
    }
}

FloorsManager* PlayerFloor()
{
    uv::World* world = uv::World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    const CurrentFloor* current = world->FindService<CurrentFloor>();
    return current != nullptr ? current->floor.Get() : nullptr;
}
