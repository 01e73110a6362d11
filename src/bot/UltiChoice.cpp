/*
 * Counts by straight distance over the whole list, so no enemies gives 0.
 */
#include "bot/UltiChoice.h"

int UltiChoice::Near(uv::Vec2 player, const std::vector<SeenEnemy>& enemies) const
{
    int near = 0;
    for (const SeenEnemy& e : enemies) {
        if ((e.position - player).Length() <= radius) ++near;
    }
    return near;
}
