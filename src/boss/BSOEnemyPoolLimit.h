#pragma once
// A ball thrower that throws no more balls than the scene's enemy pool holds enemies as it starts,
// so that the blobs its balls land are the pool's and none is created.
#include <cstdint>

#include "boss/BossSpawnObject.h"

class BSOEnemyPoolLimit : public BossSpawnObject {
public:
    /// Balls still allowed.
    int32_t maxSpawns = 0;

    void SetBall(uv::Vec2 point) override;

protected:
    void Start() override;
};
