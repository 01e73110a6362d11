#pragma once
// The scene's stored enemies and trail pieces, recycled instead of created and destroyed. The first
// pool of a scene becomes `current`; a later one removes itself. With IsPoolActive it creates
// StarSize passes of its enemy kinds (and one trail piece per pass) on creation. Asked for more than
// it holds, it creates them: an enemy of a random kind, or a trail piece.
#include <cstdint>
#include <deque>
#include <vector>

#include "flow/SingletonManager.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/handle.h"

namespace uv {
class Object;
}

class EnemyPool : public SingletonManager<EnemyPool> {
public:
    /// The enemy kinds it creates.
    std::vector<uv::TemplateRef> Enemies;
    uv::TemplateRef trailObject;
    /// Passes of objects created in advance.
    int32_t StarSize = 0;
    /// Stored (inactive) enemies and trail pieces, first in first out.
    std::deque<uv::ObjectRef> enemyPool;
    std::deque<uv::ObjectRef> trailPool;
    bool IsPoolActive = true;

    template <class V>
    void fields(V& v)
    {
        v("Enemies", Enemies);
        v("trailObject", trailObject);
        v("StarSize", StarSize);
        v("IsPoolActive", IsPoolActive);
    }

    /// Deactivates the object and puts it at the end of its queue.
    void StoreEnemy(uv::Object& g);
    void StoreTrail(uv::Object& g);
    /// The first stored enemy, else a new one of a random kind (inactive either way); none only when
    /// the pool has no kinds.
    uv::Object* GetEnemy();
    /// A stored enemy of the kind of `target` within five tries, or none. Other kinds go back to the
    /// end of the queue, and an empty pool creates random kinds, so a miss can grow the pool.
    uv::Object* GetEnemy(const uv::TemplateRef& target);
    /// The first stored trail piece, else a new one (inactive); none without a trail template.
    uv::Object* GetTrail();
    /// Lays a trail piece of the current pool where `body` stands (nothing without a pool or body).
    static void LayTrail(uv::Object* body);
    /// The number of enemies stored now (destroyed ones left out).
    int32_t StoredEnemies() const;
    /// Logs the number of stored enemies; true when there are any.
    bool PoolHasEnemies() const;

protected:
    void Awake() override;

private:
    uv::Object* Create(const uv::TemplateRef& tmpl);
};
