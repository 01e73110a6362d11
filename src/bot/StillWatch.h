#pragma once
// Notices a bot that stands still: fed the player's position every frame, it says once when the
// player has stayed within `radius` of one spot for `seconds`, and again only after it has moved
// away and stood still that long once more. balance-runs flags the runs where it spoke: a bot that
// stands still that long is stuck, not playing.
#include "platform/core/math.h"

class StillWatch {
public:
    float radius = 1;
    double seconds = 30;

    /// True on the one frame the still stretch reaches `seconds`.
    bool See(double now, uv::Vec2 position);
    /// Forgets the spot (a new scene: positions before and after are not comparable).
    void Reset() { watching_ = false; }

private:
    bool watching_ = false;
    bool told_ = false;
    uv::Vec2 spot_;
    double since_ = 0;
};
