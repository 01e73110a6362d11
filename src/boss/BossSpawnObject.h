#pragma once
// What the boss's spawn attack drops: as it starts it throws BallsToSpawn passes of four spawn
// balls from where it stands, one into each of the four areas around it (above right, above left,
// below right, below left, MinDistance away and SpawnRange wide). The landing points are not
// checked against the tiles.
#include <cstdint>

#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class SpawnBall;

class BossSpawnObject : public uv::Component {
public:
    uv::TemplateRef BallSpawn;
    /// Passes; each throws four balls.
    int32_t BallsToSpawn = 1;
    float MinDistance = 1;
    uv::Vec2 SpawnRange{2, 2};
    /// The last ball thrown.
    uv::ObjectRef ball;
    uv::Ref<SpawnBall> spawn;

    template <class V>
    void fields(V& v)
    {
        v("BallSpawn", BallSpawn);
        v("BallsToSpawn", BallsToSpawn);
        v("MinDistance", MinDistance);
        v("SpawnRange", SpawnRange);
    }

    /// Throws one ball to land at `point`.
    virtual void SetBall(uv::Vec2 point);
    /// Throws every pass.
    void Spawns();
    /// A landing point drawn in area `k` (0 to 3) around `p`.
    uv::Vec2 Draw(int k, uv::Vec2 p) const;

protected:
    void Start() override;
};
