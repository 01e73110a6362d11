#pragma once
// Sends a dead enemy's corpse back into the enemy pool: maxTimeDespawn seconds after it starts
// working (the corpse was deactivated, or a stored corpse was activated again), or at once when the
// corpse leaves the spawn-limit area after its death animation. It stays disabled while the enemy
// lives; disabling it (the enemy's reset) cancels a despawn under way, so that a living enemy is
// never sent back to the pool.
#include <cstdint>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class EnemyController;

class DespawnRange : public uv::Component {
public:
    /// Seconds from the start of the despawn to the corpse's return to the pool.
    int32_t maxTimeDespawn = 10;
    /// The enemy's controller, looked up in the parents when the despawn starts.
    uv::Ref<EnemyController> EC;

    template <class V>
    void fields(V& v)
    {
        v("maxTimeDespawn", maxTimeDespawn);
    }

    /// True while a despawn timer runs.
    bool Counting() const { return static_cast<bool>(timer_); }

    void OnTriggerExit(uv::Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uv::Routine Timer();
    void Despawn();
    uv::RoutineHandle timer_;
};
