#include "enemies/EnemySpawn.h"

#include "enemies/EnemyController.h"
#include "enemies/SpawnBall.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/tilemap/tilemap.h"
#include "vocabulary/GameVocabulary.h"
#include "world/FloorsManager.h"
#include "world/LevelTiles.h"
#include "world/PlayerFloor.h"

namespace {

/// True when the floor's tiles at the point are walkable ground: of the level's tile maps with a
/// tile there, the last one is a walk layer.
bool OnWalkableGround(uv::Vec2 point)
{
    const LevelTiles* tiles = LevelTiles::current();
    const uv::Tilemap* map = tiles != nullptr ? tiles->ExistTileInPosition(point.x, point.y) : nullptr;
    return map != nullptr && map->GetObject().CompareTag(Tags::TilesWalk);
}

}  // namespace

uv::Vec2 EnemySpawn::Draw(int k, uv::Vec2 p) const
{
    const float rx = SpawnRange.x, ry = SpawnRange.y, m = MinDistance;
    switch (k) {
        case 0: {
            const float x = uv::Random::Range(p.x + m, p.x + rx + m);
            return {x, uv::Random::Range(p.y + m, p.y + ry + m)};
        }
        case 1: {
            const float x = uv::Random::Range(p.x - rx - m, p.x - m);
            return {x, uv::Random::Range(p.y + ry + m, p.y + m)};
        }
        case 2: {
            const float x = uv::Random::Range(p.x + m, p.x + rx + m);
            return {x, uv::Random::Range(p.y - ry + m, p.y - m)};
        }
        default: {
            const float x = uv::Random::Range(p.x - rx - m, p.x - m);
            return {x, uv::Random::Range(p.y - m, p.y - ry - m)};
        }
    }
}

void EnemySpawn::ChooseLandingPoints(uv::Vec2 p)
{
    int attempts = 0;
    for (int k = 0; k < 4; ++k) {
        while (true) {
            if (attempts >= 5) {
                // The enemy's own spot, accepted even off walkable ground: the search has to end.
                SpawnPos[static_cast<size_t>(k)] = p;
                break;
            }
            const uv::Vec2 candidate = Draw(k, p);
            if (OnWalkableGround(candidate)) {
                SpawnPos[static_cast<size_t>(k)] = candidate;
                break;
            }
            ++attempts;
        }
        attempts = 1;
    }
}

void EnemySpawn::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    PlayStateFeedback();
    uv::Object* body = EC->EnemyObject().Get();
    const uv::Vec2 p = body != nullptr ? body->Position() : EC->GetObject().Position();
    ChooseLandingPoints(p);
    if (EnemyToSpawn) {
        for (const uv::Vec2& point : SpawnPos) {
            uv::SpawnOptions options;
            options.position = p;
            options.rotation = 0.0f;
            options.scene = EC->GetObject().Scene();
            if (auto* ball = uv::Spawn(EnemyToSpawn, options)->GetComponent<SpawnBall>()) {
                ball->EndPos(point);
                FloorsManager* home = EC->HomeFloor();
                ball->ThrownFor(home != nullptr ? home : PlayerFloor());
            }
        }
    }
    EC->PlayAnimation("Enemy_Muerte_0");
    EC->wasKamikaze = true;
    EC->DamageEnemy(EC->ActHealth());
}
