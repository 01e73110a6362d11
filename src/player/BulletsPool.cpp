/*
 * Serves bullets from a queue that Awake fills and GetBullet drains from the front, falling back
 * to MakeBullet once no usable entry is left. StoreBullet appends at the back, so the next bullet
 * handed out is the one stored longest ago.
 */
#include "player/BulletsPool.h"

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(BulletsPool);

void BulletsPool::Awake()
{
    init();
    // Once init has run, a pool that did not become the current one makes no bullets.
    if (current() != this) return;
    for (int32_t n = 0; n < PoolSize; ++n) {
        uv::Object* bullet = MakeBullet();
        // Without a template every further try would fail and log the same warning.
        if (bullet == nullptr) break;
        BulletPool.emplace_back(bullet);
    }
}

uv::Object* BulletsPool::MakeBullet()
{
    if (!BulletPrefab) {
        uv::log::Warn("BulletsPool: no bullet template; no bullet is made");
        return nullptr;
    }
    uv::SpawnOptions options;
    options.parent = &GetObject();
    options.inactive = true;
    return uv::Spawn(BulletPrefab, options);
}

uv::Object* BulletsPool::GetBullet()
{
    // A stored bullet can only be gone when its scene went; such entries are skipped.
    while (!BulletPool.empty()) {
        uv::Object* bullet = BulletPool.front().Get();
        BulletPool.pop_front();
        if (bullet != nullptr && !bullet->IsDestroying()) return bullet;
    }
    return MakeBullet();
}

void BulletsPool::StoreBullet(uv::Object& bullet)
{
    bullet.SetActive(false);
    bullet.SetPosition({0, 0});
    bullet.SetRotation(0);
    BulletPool.emplace_back(bullet);
}
