#include "bot/BossPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kPi = 3.14159265f;
// How close each harm may come before it counts, and how much it weighs.
constexpr float kShotRoom = 1.0f;
constexpr float kBeamRoom = 1.2f;
constexpr float kAddRoom = 1.4f;
constexpr float kBossRoom = 2.2f;
// The moments of the next half second a path is judged at.
constexpr float kLookAhead[] = {0.15f, 0.3f, 0.5f};

uv::Vec2 Direction(float degrees)
{
    const float r = degrees * kPi / 180.0f;
    return {std::cos(r), std::sin(r)};
}

float Dot(uv::Vec2 a, uv::Vec2 b) { return a.x * b.x + a.y * b.y; }

float SegmentDistance(uv::Vec2 p, uv::Vec2 a, uv::Vec2 b)
{
    const uv::Vec2 ab = b - a;
    const float len2 = Dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).Length();
}

/// `from` turned towards `to` (degrees) by at most `step`, the short way round.
float Turned(float from, float to, float step)
{
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + std::clamp(delta, -step, step);
}
}  // namespace

float BossPilot::Danger(uv::Vec2 p, float t, const BossThreats& threats)
{
    float danger = 0;
    for (const BossThreats::Shot& s : threats.shots) {
        const float d = (s.at + s.velocity * t - p).Length();
        if (d < kShotRoom) danger += (kShotRoom - d) * 10;
    }
    for (const BossThreats::Beam& b : threats.beams) {
        // A burning beam turns after the player; one still warming up stays where it points, and
        // weighs a little less: it does no harm for a moment yet.
        float degrees = b.degrees;
        if (b.burning) {
            const uv::Vec2 to = p - b.from;
            degrees = Turned(b.degrees, std::atan2(to.y, to.x) * 180.0f / kPi, b.turnSpeed * t);
        }
        const float d = SegmentDistance(p, b.from, b.from + Direction(degrees) * b.length);
        if (d < kBeamRoom) danger += (kBeamRoom - d) * (b.burning ? 15.0f : 9.0f);
    }
    for (uv::Vec2 a : threats.adds) {
        const float d = (a - p).Length();
        if (d < kAddRoom) danger += (kAddRoom - d) * 4;
    }
    if (threats.bossAlive) {
        const float d = (threats.boss - p).Length();
        if (d < kBossRoom) danger += (kBossRoom - d) * 6;
    }
    return danger;
}

uv::Vec2 BossPilot::Choose(uv::Vec2 player, const BossThreats& threats, const Walkable& walkable,
                           const uv::Vec2* goal)
{
    const uv::Vec2 out = player - threats.boss;
    const float outLength = out.Length();
    const uv::Vec2 round = outLength > 1e-4f ? uv::Vec2{-out.y, out.x} / outLength * round_ : uv::Vec2{};
    // Knocked into a wall's margin, no straight line leads anywhere: then the walls are left out
    // of the choice, so that the push leads back out instead of standing there for ever.
    bool anyWalkable = false;
    for (int i = 0; i < 16 && !anyWalkable; ++i)
        anyWalkable = walkable(player, player + Direction(static_cast<float>(i) * 22.5f) * (speed * kLookAhead[2]));
    uv::Vec2 best;
    float bestScore = std::numeric_limits<float>::infinity();
    for (int i = -1; i < 16; ++i) {
        const uv::Vec2 d = i < 0 ? uv::Vec2{} : Direction(static_cast<float>(i) * 22.5f);
        const uv::Vec2 end = player + d * (speed * kLookAhead[2]);
        if (i >= 0 && anyWalkable && !walkable(player, end)) continue;
        float score = 0;
        for (float t : kLookAhead) score += Danger(player + d * (speed * t), t, threats);
        if (goal != nullptr) {
            // How near the path comes to the goal: one that passes over it gets there.
            float nearest = (player - *goal).Length();
            for (float t : kLookAhead) nearest = std::min(nearest, (player + d * (speed * t) - *goal).Length());
            score += 0.6f * nearest;
        } else if (threats.bossAlive) {
            score += 0.4f * std::fabs((end - threats.boss).Length() - keepAway);
            score -= 0.3f * Dot(d, round);
        }
        // Standing still is the last resort; turning about costs a little (no dithering).
        score += i < 0 ? 0.5f : 0.3f * (1 - Dot(d, last_));
        if (score < bestScore) {
            bestScore = score;
            best = d;
        }
    }
    // Going round the boss: a wall ahead turns the bot the other way.
    if (outLength > 1e-4f && !walkable(player, player + round * (speed * kLookAhead[2]))) round_ = -round_;
    last_ = best;
    return best;
}
