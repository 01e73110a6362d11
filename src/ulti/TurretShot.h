#pragma once
// One shot of a turret: a bullet from the floor's pool with the turret's bullet kind and extra
// damage, tagged for the side it belongs to, turned to `angle` and sent off from `from`.
#include <cstdint>
#include <string_view>

#include "items/BulletStats.h"
#include "platform/content/resources.h"
#include "platform/core/math.h"

/// False (and nothing fired) without a bullet pool or a bullet.
bool FireTurretBullet(const uv::AssetRef<BulletStats>& bullet, int32_t extraDamage, std::string_view tag, float angle,
                      uv::Vec2 from);
