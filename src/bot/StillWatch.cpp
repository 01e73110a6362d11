/*
 * Times how long the player stays near the spot where the stretch began, so slow drifting beyond
 * `radius` also restarts the clock.
 */
#include "bot/StillWatch.h"

bool StillWatch::See(double now, uv::Vec2 position)
{
    if (!watching_ || (position - spot_).Length() > radius) {
        watching_ = true;
        told_ = false;
        spot_ = position;
        since_ = now;
        return false;
    }
    if (told_ || now - since_ < seconds) return false;
    told_ = true;
    return true;
}
