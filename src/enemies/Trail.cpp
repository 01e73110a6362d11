/*
 * Runs one life of a trail piece as two chained routines. Each activation turns the collider on
 * and starts Grow, which hands over to Shrink, which ends by destroying, storing or deactivating
 * the object. Both work out the local scale from the frame time added up so far.
 */
#include "enemies/Trail.h"

#include <algorithm>

#include "enemies/EnemyPool.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

UV_REGISTER_COMPONENT(Trail);

namespace {
/// Progress of `t` through a phase of `length` seconds (a phase of no length is over at once).
float Progress(float t, float length) { return length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 1.0f; }
}  // namespace

uv::CapsuleCollider* Trail::Area() const { return GetComponent<uv::CapsuleCollider>(); }

void Trail::OnEnable()
{
    if (auto* area = Area()) area->SetEnabled(true);
    StartRoutine(Grow());
    if (auto* f = UltiFeedback.Get()) f->PlayFeedbacks();
}

uv::Routine Trail::Grow()
{
    uv::Object& o = GetObject();
    float t = 0;
    while (t <= SpawnTime) {
        // Growth starts at half size: with SpawnTime 0.3, t = 0.15 gives 0.5 + 0.5 × 0.5 = 0.75.
        const float s = 0.5f + 0.5f * Progress(t, SpawnTime);
        o.SetLocalScale({s, s});
        t += o.GetWorld().time().deltaTime;
        co_await uv::NextFrame{};
    }
    // The last pass of the loop can fall short of full size, and Shrink takes its starting scale
    // from here.
    o.SetLocalScale({1, 1});
    StartRoutine(Shrink());
}

uv::Routine Trail::Shrink()
{
    uv::Object& o = GetObject();
    const uv::Vec2 start = o.LocalScale();
    float t = 0;
    while (t <= DespawnTime) {
        o.SetLocalScale(start * (1.0f - Progress(t, DespawnTime)));
        t += o.GetWorld().time().deltaTime;
        // From scale 1 with DespawnTime 1 and MinDamageSize 0.3, the collider goes off once t
        // passes 0.7, while the piece is still visible.
        if (o.LocalScale().x < MinDamageSize) {
            if (auto* area = Area()) area->SetEnabled(false);
        }
        co_await uv::NextFrame{};
    }
    if (!ReturnToPool) {
        o.GetWorld().Destroy(&o);
    } else if (EnemyPool* pool = EnemyPool::current()) {
        pool->StoreTrail(o);
    } else {
        o.SetActive(false);
    }
}
