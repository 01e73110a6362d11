#include "enemies/SpawnerManager.h"

#include "enemies/EnemyController.h"
#include "enemies/EnemyPool.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "world/FloorsManager.h"

UV_REGISTER_COMPONENT(SpawnerManager);

void SpawnerManager::Start()
{
    started_ = true;
    if (IsSpawningActive) StartRoutine(Spawning());
}

void SpawnerManager::OnEnable()
{
    // Deactivation stopped the routine; the first run waits for Start, as every component's does.
    if (started_ && IsSpawningActive) StartRoutine(Spawning());
}

uv::Routine SpawnerManager::Spawning()
{
    while (true) {
        const int count = static_cast<int>(spawnPositions.size());
        const int index = uv::Random::Range(0, count);
        const float delay = uv::Random::Range(SpawnTimeRange.x, SpawnTimeRange.y);
        co_await uv::WaitForSeconds{delay};
        if (index < count) {
            if (const SpawnPoint* point = spawnPositions[static_cast<size_t>(index)].Get(); point != nullptr && point->canSpawn)
                SpawnAt(*point);
        }
    }
}

void SpawnerManager::SpawnAt(const SpawnPoint& point)
{
    EnemyPool* pool = EnemyPool::current();
    uv::Object* enemy = pool != nullptr ? pool->GetEnemy() : nullptr;
    if (enemy == nullptr) return;
    enemy->SetActive(true);
    enemy->SetPosition(point.GetObject().Position());
    uv::log::Info(enemy->Name());
    auto* ec = enemy->GetComponent<EnemyController>();
    if (ec == nullptr) return;
    // Again, now that it stands there: the spawn point becomes its origin.
    ec->ResetEnemy();
    // A spawner of a floor fills that floor: the enemy counts there, not on the floor the player
    // happened to stand on when the pool made or last used it.
    if (FloorsManager* floor = GetComponentInParent<FloorsManager>(true)) ec->CountForFloor(*floor);
}
