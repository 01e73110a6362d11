/*
 * Flies a thrown ball along its arc and lands its cargo once. Start records where and when the
 * flight began, and Update derives progress from world time until it reaches 1, then calls the
 * virtual EndLerp. The subclasses replace only that landing, and each version finishes with the
 * "Drop" animation.
 */
#include "enemies/SpawnBall.h"

#include <algorithm>

#include "enemies/EnemyController.h"
#include "enemies/EnemyPool.h"
#include "platform/animation/animation.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "world/FloorsManager.h"

UV_REGISTER_COMPONENT(SpawnBall);
UV_REGISTER_COMPONENT(SpawnBallBlob);
UV_REGISTER_COMPONENT(SpawnBallTrail);

void SpawnBall::Start()
{
    startPos = GetObject().Position();
    startTime = static_cast<float>(GetObject().GetWorld().time().time);
}

void SpawnBall::Update()
{
    if (finish) return;
    uv::Object& o = GetObject();
    // Progress is elapsed time over flight time: started at 10 with time = 2, the ball is at 0.5
    // when the clock shows 11. A flight time of zero or less lands on the first update.
    if (slerp < 1) slerp = time > 0 ? (static_cast<float>(o.GetWorld().time().time) - startTime) / time : 1.0f;
    const float c = std::clamp(slerp, 0.0f, 1.0f);
    actPos = startPos + (_endpos - startPos) * c;
    // The height is added on top of the straight path, so it does not alter the x movement.
    actPos.y += EaseCurve.Evaluate(slerp);
    o.SetPosition(actPos);
    if (slerp >= 0.5f) PlayBall("Falling");
    if (slerp >= 1) {
        slerp = 1;
        // Drops any height the curve still has at its end, so the ball rests exactly on the
        // landing point.
        o.SetPosition(_endpos);
        // Set before landing; the guard at the top then keeps later updates from landing the cargo
        // again.
        finish = true;
        EndLerp();
    }
}

void SpawnBall::PlayBall(const char* state)
{
    if (auto* anim = ballAnim.Get()) anim->Play(state);
}

uv::Object* SpawnBall::SpawnCarried()
{
    if (!ObjectToSpawn) return nullptr;
    uv::SpawnOptions options;
    options.position = _endpos;
    options.rotation = 0.0f;
    options.scene = GetObject().Scene();
    return uv::Spawn(ObjectToSpawn, options);
}

void SpawnBall::ThrownFor(FloorsManager* floor) { _floor = floor; }

void SpawnBall::CountForThrowersFloor(uv::Object& landed) const
{
    FloorsManager* floor = _floor.Get();
    auto* ec = landed.GetComponent<EnemyController>();
    // Does nothing when the ball was given no floor or the landed object has no controller.
    if (floor != nullptr && ec != nullptr) ec->CountForFloor(*floor);
}

void SpawnBall::EndLerp()
{
    if (uv::Object* landed = SpawnCarried()) CountForThrowersFloor(*landed);
    PlayBall("Drop");
}

void SpawnBall::DestroyBall() { GetObject().GetWorld().Destroy(&GetObject()); }

void SpawnBallBlob::EndLerp()
{
    EnemyPool* pool = EnemyPool::current();
    uv::Object* enemy = pool != nullptr && ObjectToSpawn ? pool->GetEnemy(ObjectToSpawn) : nullptr;
    // Without a pool, or when it yields no enemy of this kind, a new one is spawned from the
    // template.
    if (enemy == nullptr) enemy = SpawnCarried();
    if (enemy != nullptr) {
        // A stored enemy still counts for the floor it last fought on: it joins the thrower's.
        CountForThrowersFloor(*enemy);
        enemy->SetActive(true);
        enemy->SetPosition(EndPos());
        if (auto* ec = enemy->GetComponent<EnemyController>()) ec->ResetEnemy();
    }
    PlayBall("Drop");
}

void SpawnBallTrail::EndLerp()
{
    EnemyPool* pool = EnemyPool::current();
    // The piece comes from the pool alone, and ObjectToSpawn is not used; with no piece the ball
    // still plays its drop.
    if (uv::Object* piece = pool != nullptr ? pool->GetTrail() : nullptr) {
        piece->SetPosition(EndPos());
        piece->SetActive(true);
    }
    PlayBall("Drop");
}
