#pragma once
// Where a burst throws its four spawn balls: one point in each quarter around the thrower, on
// walkable ground of the level's tiles. Shared by the egg sac's burst and by bombs that scatter
// further bombs.
#include <array>

#include "platform/core/math.h"

/// Draws the four landing points around `p` inside the areas of extent `range` kept `minDistance`
/// from it. Each must lie on walkable ground; after five attempts since the last accepted point,
/// `p` itself is taken (even when it is not walkable), so a burst in a corridor drops the rest on
/// its own spot.
std::array<uv::Vec2, 4> ChooseLandingPoints(uv::Vec2 p, uv::Vec2 range, float minDistance);

/// True when the level's tiles at the point are walkable ground: of the tile maps with a tile there,
/// the last one is a walk layer.
bool OnWalkableGround(uv::Vec2 point);
