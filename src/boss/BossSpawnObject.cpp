#include "boss/BossSpawnObject.h"

#include "enemies/LandingPoints.h"
#include "enemies/SpawnBall.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "world/PlayerFloor.h"

UV_REGISTER_COMPONENT(BossSpawnObject);

void BossSpawnObject::Start() { Spawns(); }

uv::Vec2 BossSpawnObject::Draw(int k, uv::Vec2 p) const
{
    // The egg sac's burst areas, without its walkable-ground test.
    return DrawLandingPoint(k, p, SpawnRange, MinDistance);
}

void BossSpawnObject::Spawns()
{
    const uv::Vec2 p = GetObject().Position();
    for (int32_t pass = 0; pass < BallsToSpawn; ++pass) {
        for (int k = 0; k < 4; ++k) SetBall(Draw(k, p));
    }
}

void BossSpawnObject::SetBall(uv::Vec2 point)
{
    if (!BallSpawn) return;
    uv::SpawnOptions options;
    options.position = GetObject().Position();
    options.rotation = 0.0f;
    options.scene = GetObject().Scene();
    uv::Object* thrown = uv::Spawn(BallSpawn, options);
    ball = thrown;
    spawn = thrown->GetComponent<SpawnBall>();
    if (SpawnBall* s = spawn.Get()) {
        s->EndPos(point);
        // What lands counts for the arena, so the boss's death reaches it.
        s->ThrownFor(PlayerFloor());
    }
}
