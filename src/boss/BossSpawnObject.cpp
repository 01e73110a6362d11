/*
 * Throws spawn balls around its own position as soon as it starts. Spawns walks the passes and the
 * four areas, Draw picks a random landing point in an area, and SetBall creates the ball and gives
 * it that point. SetBall is virtual, so a derived class can change what is thrown while keeping
 * the pattern.
 */
#include "boss/BossSpawnObject.h"

#include "enemies/SpawnBall.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "world/PlayerFloor.h"

UV_REGISTER_COMPONENT(BossSpawnObject);

void BossSpawnObject::Start() { Spawns(); }

uv::Vec2 BossSpawnObject::Draw(int k, uv::Vec2 p) const
{
    const float rx = SpawnRange.x, ry = SpawnRange.y, m = MinDistance;
    switch (k) {
        case 0: {
            // With p at (0, 0), MinDistance 1 and SpawnRange (2, 2), both x and y fall between 1
            // and 3.
            const float x = uv::Random::Range(p.x + m, p.x + rx + m);
            return {x, uv::Random::Range(p.y + m, p.y + ry + m)};
        }
        case 1: {
            // Same numbers: x falls between -3 and -1, and y between 1 and 3, its bounds given
            // high to low.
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

void BossSpawnObject::Spawns()
{
    const uv::Vec2 p = GetObject().Position();
    // Two passes throw eight balls; zero or less throws none.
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
    // A template without a SpawnBall still leaves an object here, but it gets no landing point and
    // no floor.
    spawn = thrown->GetComponent<SpawnBall>();
    if (SpawnBall* s = spawn.Get()) {
        s->EndPos(point);
        // What lands counts for the arena, so the boss's death reaches it.
        s->ThrownFor(PlayerFloor());
    }
}
