/*
 * Picks a burst's landing points by drawing random candidates, one quarter at a time, and testing
 * each against the level's tiles. Draws are limited, so the search ends even where no walkable
 * ground is near; the thrower's position then fills the gap. The ground test stands alone and can
 * be called for a single point.
 */
#include "enemies/LandingPoints.h"

#include <cstddef>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/tilemap/tilemap.h"
#include "vocabulary/GameVocabulary.h"
#include "world/LevelTiles.h"

namespace {

// Draws one candidate for quarter k, without looking at the ground. With p = (0, 0), range = (4,
// 3) and m = 1, quarter 0 gives x from 1 to 5 and y from 1 to 4.
uv::Vec2 Draw(int k, uv::Vec2 p, uv::Vec2 range, float m)
{
    const float rx = range.x, ry = range.y;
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

}  // namespace

bool OnWalkableGround(uv::Vec2 point)
{
    // No current level tiles, or no tile at the point, counts as not walkable.
    const LevelTiles* tiles = LevelTiles::current();
    const uv::Tilemap* map = tiles != nullptr ? tiles->ExistTileInPosition(point.x, point.y) : nullptr;
    return map != nullptr && map->GetObject().CompareTag(Tags::TilesWalk);
}

std::array<uv::Vec2, 4> ChooseLandingPoints(uv::Vec2 p, uv::Vec2 range, float minDistance)
{
    std::array<uv::Vec2, 4> points{};
    int attempts = 0;
    for (int k = 0; k < 4; ++k) {
        while (true) {
            if (attempts >= 5) {
                // The thrower's own spot, accepted even off walkable ground: the search has to end.
                points[static_cast<size_t>(k)] = p;
                break;
            }
            const uv::Vec2 candidate = Draw(k, p, range, minDistance);
            if (OnWalkableGround(candidate)) {
                points[static_cast<size_t>(k)] = candidate;
                break;
            }
            ++attempts;
        }
        // Restarts at 1, not 0, after an accepted point and after the fallback alike: the first
        // quarter has up to five draws, each later one up to four.
        attempts = 1;
    }
    return points;
}
