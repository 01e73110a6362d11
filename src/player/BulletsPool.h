#pragma once
// The bullets of the whole floor: made up front under the pool's object, handed out inactive,
// taken back (deactivated) when their flight ends. The player's gun, enemies and turrets share the
// first pool made (`current`); a later pool removes itself. When none is stored, a new bullet is
// made, so the pool grows as far as the shooting needs; bullets are never destroyed.
#include <cstdint>
#include <deque>

#include "flow/SingletonManager.h"
#include "platform/content/resources.h"
#include "platform/core/handle.h"

class BulletsPool : public SingletonManager<BulletsPool> {
public:
    /// Stored bullets, oldest first.
    std::deque<uv::ObjectRef> BulletPool;
    uv::TemplateRef BulletPrefab;
    /// Bullets made when the pool is created.
    int32_t PoolSize = 0;

    template <class V>
    void fields(V& v)
    {
        v("BulletPrefab", BulletPrefab);
        v("PoolSize", PoolSize);
    }

    /// An inactive bullet: the oldest stored one, else a new one made under the pool (none when the
    /// pool has no bullet template).
    uv::Object* GetBullet();
    /// Deactivates the bullet, puts it at the origin without rotation and stores it.
    void StoreBullet(uv::Object& bullet);

protected:
    void Awake() override;

private:
    uv::Object* MakeBullet();
};
