/*
 * Counts maxSpawns down from the pool's stored enemies; it is set before Spawns runs, because
 * SetBall ignores throws at zero.
 */
#include "boss/BSOEnemyPoolLimit.h"

#include "enemies/EnemyPool.h"

UV_REGISTER_COMPONENT(BSOEnemyPoolLimit);

void BSOEnemyPoolLimit::Start()
{
    const EnemyPool* pool = EnemyPool::current();
    maxSpawns = pool != nullptr ? pool->StoredEnemies() : 0;
    Spawns();
}

void BSOEnemyPoolLimit::SetBall(uv::Vec2 point)
{
    if (maxSpawns <= 0) return;
    --maxSpawns;
    BossSpawnObject::SetBall(point);
}
