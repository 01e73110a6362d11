#pragma once
// A boss's shot: a bullet from the player's bullet pool with the attack's stats and extra damage,
// tagged as an enemy's, turned to `angle` degrees and put at `from`.
#include <cstdint>

#include "items/BulletStats.h"
#include "platform/content/resources.h"
#include "platform/core/math.h"

/// False when there is no bullet pool or it gave no bullet.
bool FireBossBullet(const uv::AssetRef<BulletStats>& stats, int32_t extraDamage, uv::Vec2 from, float angle);
