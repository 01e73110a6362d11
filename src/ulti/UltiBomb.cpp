/*
 * Enabling the bomb starts the fuse routine, which waits, runs one effect chosen by Type and then
 * starts the removal routine. The damage area becomes a child of the bomb, while spawn balls and
 * pools are only placed in its scene. The area and the pool are spawned inactive and activated
 * once set up. An effect without its template logs a warning, and the bomb still removes itself.
 */
#include "ulti/UltiBomb.h"

#include <string>

#include "enemies/LandingPoints.h"
#include "enemies/SpawnBall.h"
#include "enemies/Trail.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "ulti/BombsDamage.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(UltiBomb);

// Names the side that gets hurt: Enemies gives Bomb/Enemy. A number outside the enumeration gives
// an empty view, which Explode takes as leaving the area's tag alone.
std::string_view UltiBomb::AreaTag(TargetType targets)
{
    switch (targets) {
        case TargetType::Player: return Tags::BombPlayer;
        case TargetType::Enemies: return Tags::BombEnemy;
        case TargetType::Ores: return Tags::BombOre;
        case TargetType::General: return Tags::BombGeneral;
    }
    return {};
}

// Crossed for the two sides, unlike AreaTag: a pool meant to hurt Enemies is tagged Trail/Player,
// and one for Player is Trail/Enemy.
std::string_view UltiBomb::PoolTag(TargetType targets)
{
    switch (targets) {
        case TargetType::Player: return Tags::TrailEnemy;
        case TargetType::Enemies: return Tags::TrailPlayer;
        case TargetType::Ores: return Tags::TrailOre;
        case TargetType::General: return Tags::TrailGeneral;
    }
    return {};
}

void UltiBomb::OnEnable()
{
    // One fuse per bomb: a bomb is not made to go off twice by being shown again.
    if (started_) return;
    started_ = true;
    StartRoutine(Fuse());
}

uv::Routine UltiBomb::Fuse()
{
    if (auto* feedback = PreBombFeedback.Get()) feedback->PlayFeedbacks();
    // A fuse of zero or less skips the wait, and the effect follows at once.
    if (preTime > 0) co_await uv::WaitForSeconds{preTime};
    switch (Type) {
        case BombType::PlayerPosition: Explode(); break;
        case BombType::MultipleBombs: ScatterBombs(); break;
        case BombType::Pool: LeavePool(); break;
    }
    // Reached for each Type, even when the effect gave up early.
    StartRoutine(Remove());
}

void UltiBomb::Explode()
{
    if (!AreaPrefab) {
        uv::log::Warn("UltiBomb '" + GetObject().Name() + "': no damage area to open");
        return;
    }
    uv::SpawnOptions options;
    // Parenting ties the area's life to the bomb's, so it stays open for as long as Remove
    // lingers.
    options.parent = &GetObject();
    options.position = GetObject().Position();
    options.rotation = 0.0f;
    options.inactive = true;
    uv::Object* area = uv::Spawn(AreaPrefab, options);
    if (auto* circle = area->GetComponent<uv::CircleCollider>()) circle->SetRadius(BombRange);
    if (auto* damage = area->GetComponent<BombsDamage>()) damage->Damage = Damage;
    if (const std::string_view tag = AreaTag(Targets); !tag.empty()) area->SetTag(std::string(tag));
    area->SetActive(true);
    Areas = area;
}

void UltiBomb::ScatterBombs()
{
    if (!ObjectToSpawn) {
        uv::log::Warn("UltiBomb '" + GetObject().Name() + "': no spawn ball to throw");
        return;
    }
    const uv::Vec2 p = GetObject().Position();
    // Kept in the member, so the points can still be read after the throw.
    SpawnPos = ChooseLandingPoints(p, SpawnRange, MinDistance);
    for (const uv::Vec2& point : SpawnPos) {
        uv::SpawnOptions options;
        options.position = p;
        options.rotation = 0.0f;
        options.scene = GetObject().Scene();
        uv::Object* ball = uv::Spawn(ObjectToSpawn, options);
        if (auto* flight = ball->GetComponent<SpawnBall>()) {
            flight->EndPos(point);
        } else {
            uv::log::Warn("UltiBomb '" + GetObject().Name() + "': its spawn ball has no SpawnBall");
        }
    }
}

// BombRange and Damage are not handed on here; the pool keeps its template's own values.
void UltiBomb::LeavePool()
{
    if (!ObjectToSpawn) {
        uv::log::Warn("UltiBomb '" + GetObject().Name() + "': no pool to leave");
        return;
    }
    uv::SpawnOptions options;
    options.position = GetObject().Position();
    options.rotation = 0.0f;
    options.scene = GetObject().Scene();
    options.inactive = true;
    uv::Object* pool = uv::Spawn(ObjectToSpawn, options);
    if (const std::string_view tag = PoolTag(Targets); !tag.empty()) pool->SetTag(std::string(tag));
    // The pool is the bomb's own: it goes when it has shrunk, and never joins the trail pool with
    // this tag (a trail enemy laying it would hurt its own kind).
    if (auto* trail = pool->GetComponent<Trail>()) trail->ReturnToPool = false;
    pool->SetActive(true);
}

uv::Routine UltiBomb::Remove()
{
    // The base linger is added to the feedback's length: a 1.5 s explosion removes the bomb after
    // 1.7 s.
    float linger = 0.2f;
    if (auto* feedback = ExplodeFeedback.Get()) {
        feedback->PlayFeedbacks();
        linger += feedback->TotalDuration();
    }
    co_await uv::WaitForSeconds{linger};
    // Must stay last, since it destroys the object this routine belongs to.
    GetObject().GetWorld().Destroy(&GetObject());
}
