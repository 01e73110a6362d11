// The bot's moves in a boss fight, played out: the player follows the pilot's push frame after
// frame while the shots fly and the beams turn after it, and must never be hit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "bot/BossPilot.h"

namespace {

// One frame at 60 a second, shared by Play and by the tests that run their own loops, so 120
// frames there are two seconds and 600 are ten.
constexpr float kStep = 1.0f / 60;
constexpr float kPi = 3.14159265f;
// What touches the player: a shot's middle this close, a beam's line this close.
constexpr float kShotHit = 0.45f;
constexpr float kBeamHit = 0.45f;

// Angles run from the positive x axis towards positive y, so -90 points straight down. A beam at
// -90 from a boss at (0, 5) therefore runs through a player at the origin.
uv::Vec2 Dir(float degrees) { return {std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)}; }

// Projects `p` onto the beam and clamps the result to the segment, so a point past either end is
// measured to that end. For a beam from (0, 5) at -90 with length 9, the point (0, -6) gives t =
// 99 / 81, clamped to 1, and so a distance of 2 from the end at (0, -4).
float BeamDistance(uv::Vec2 p, const BossThreats::Beam& b)
{
    const uv::Vec2 end = b.from + Dir(b.degrees) * b.length;
    const uv::Vec2 ab = end - b.from;
    const float t = std::fmax(0.0f, std::fmin(1.0f, ((p - b.from).x * ab.x + (p - b.from).y * ab.y) / (ab.x * ab.x + ab.y * ab.y)));
    return (b.from + ab * t - p).Length();
}

// The whole setup of one run. Play takes it by value and moves the player, shots and beams in its
// own copy, so a Fight can be played again from the same start.
struct Fight {
    uv::Vec2 player;
    BossThreats threats;
    /// Seconds before every warming beam starts to burn.
    float warmUp = 0;
    // Asked with the player's place and the place it would step to. The pilot and Play both use
    // it, so a wall binds the choice and the move alike. By default everything is open.
    std::function<bool(uv::Vec2, uv::Vec2)> walkable = [](uv::Vec2, uv::Vec2) { return true; };
};

// What a run leaves to check. The closest distance starts huge and the farthest at zero, so the
// first frame replaces both.
struct Outcome {
    int hits = 0;
    float closestToBoss = 1e9f;
    float farthestFromBoss = 0;
    float walked = 0;
};

/// Plays `seconds` of the fight: the pilot chooses, the player moves, shots fly, beams turn.
Outcome Play(Fight f, float seconds)
{
    // A new pilot for each run, so nothing it may remember carries over from one case to the next.
    BossPilot pilot;
    Outcome out;
    bool wasHit = false;
    for (float t = 0; t < seconds; t += kStep) {
        // Until the warm-up is over a beam neither turns nor hurts, since the loop below skips
        // beams that are not burning. With `warmUp` at 0 they burn from the first frame.
        if (t >= f.warmUp) {
            for (BossThreats::Beam& b : f.threats.beams) b.burning = true;
        }
        // The pilot decides on the threats as the last frame left them. The player moves next,
        // then the shots and beams, and only then are hits tested, so it has to look ahead to stay
        // clear.
        const uv::Vec2 push = pilot.Choose(f.player, f.threats, f.walkable);
        const uv::Vec2 next = f.player + push * (pilot.speed * kStep);
        // A refused step leaves the player in place and adds nothing to the distance walked:
        // pushing at a wall gains no ground.
        if (f.walkable(f.player, next)) {
            out.walked += (next - f.player).Length();
            f.player = next;
        }
        for (BossThreats::Shot& s : f.threats.shots) s.at = s.at + s.velocity * kStep;
        bool hit = false;
        for (const BossThreats::Shot& s : f.threats.shots) hit = hit || (s.at - f.player).Length() < kShotHit;
        for (BossThreats::Beam& b : f.threats.beams) {
            if (!b.burning) continue;
            const uv::Vec2 to = f.player - b.from;
            // The turn from the beam to the player, brought into -180 to 180 so that the beam
            // takes the shorter way round. A beam at 170 with the player at -170 gives -340, which
            // becomes 20.
            float delta = std::fmod(std::atan2(to.y, to.x) * 180 / kPi - b.degrees, 360.0f);
            if (delta > 180) delta -= 360;
            if (delta < -180) delta += 360;
            // The beam turns by no more than its speed allows in one frame, about 0.58 degrees at
            // 35 a second, and stops on the player instead of swinging past.
            b.degrees += std::fmax(-b.turnSpeed * kStep, std::fmin(b.turnSpeed * kStep, delta));
            hit = hit || BeamDistance(f.player, b) < kBeamHit;
        }
        // Only the start of a touch counts. A shot that overlaps the player for several frames is
        // one hit, and so are two threats touching at once.
        if (hit && !wasHit) ++out.hits;
        wasHit = hit;
        const float d = (f.player - f.threats.boss).Length();
        out.closestToBoss = std::fmin(out.closestToBoss, d);
        out.farthestFromBoss = std::fmax(out.farthestFromBoss, d);
    }
    return out;
}

/// Shots fired from `from` towards `at`, `count` of them over `spread` degrees, 5 units a second.
std::vector<BossThreats::Shot> Fan(uv::Vec2 from, uv::Vec2 at, int count, float spread)
{
    const uv::Vec2 d = at - from;
    const float aim = std::atan2(d.y, d.x) * 180 / kPi;
    std::vector<BossThreats::Shot> shots;
    for (int i = 0; i < count; ++i) {
        // The shots are spread evenly with one on each edge, hence count - 1 gaps; a single shot
        // goes straight along the aim, which also avoids dividing by zero. Seven over 36 degrees
        // lie 6 apart, so with an aim of -90 they run from -108 to -72 and the fourth is dead on
        // target.
        const float a = count == 1 ? aim : aim - spread / 2 + spread * static_cast<float>(i) / static_cast<float>(count - 1);
        shots.push_back({from, Dir(a) * 5.0f});
    }
    return shots;
}

/// Rings of shots in every direction, `count` each.
std::vector<BossThreats::Shot> Ring(uv::Vec2 from, int count, float turn)
{
    std::vector<BossThreats::Shot> shots;
    // Divides by `count`, not count - 1, because 360 degrees would repeat the first shot. The
    // first one flies along `turn`: at -90 it heads for a player straight below.
    for (int i = 0; i < count; ++i) shots.push_back({from, Dir(turn + 360.0f * static_cast<float>(i) / static_cast<float>(count)) * 5.0f});
    return shots;
}

TEST(BossPilot, PlayerSlipsPastShotsAndBeams)
{
    const uv::Vec2 boss{0, 5};
    struct Case {
        const char* name;
        Fight fight;
        float seconds;
    };
    // The braces list beams before shots. This shot starts 4 units away at 5 a second and would be
    // on a player standing still after 0.8 s, well inside the 1.5 s played.
    Fight single{{0, 0}, {boss, true, {}, {{{4, 0}, {-5, 0}}}, {}}};
    Fight shotgun{{0, 0}, {boss, true, {}, Fan(boss, {0, 0}, 7, 36), {}}};
    Fight ring{{0, 0}, {boss, true, {}, Ring(boss, 14, -90), {}}};
    // A beam is given as origin, angle, length, turning speed and whether it burns. This one lies
    // across the player from the start, and the last 0.5 is the warm-up it has to step off in.
    Fight beam{{0, 0}, {boss, true, {{boss, -90, 9, 35, false}}, {}, {}}, 0.5f};
    Fight fastBeam{{0, 0}, {boss, true, {{boss, -90, 9, 55, false}}, {}, {}}, 0.5f};
    // Against the wall on its left, a shot coming from the right: it must not try to go through.
    Fight cornered{{0, 0}, {boss, true, {}, {{{4, 0}, {-5, 0}}}, {}}};
    // Only the target of a step is tested, which leaves the player 0.6 units of room on its left.
    cornered.walkable = [](uv::Vec2, uv::Vec2 to) { return to.x > -0.6f; };
    const Case cases[] = {
        {"a shot straight at it", single, 1.5f},
        {"a shotgun fan aimed at it", shotgun, 2},
        {"a ring of fourteen with one on it", ring, 2.5f},
        {"a beam warming on it, then turning after it", beam, 3},
        {"the fast beam", fastBeam, 4},
        {"a shot with a wall behind", cornered, 1.5f},
    };
    // The player starts 5 units from the boss in every case, so the second check fails a pilot
    // that dodges by running into it.
    for (const Case& c : cases) {
        const Outcome o = Play(c.fight, c.seconds);
        EXPECT_EQ(o.hits, 0) << c.name;
        EXPECT_GT(o.closestToBoss, 2.0f) << c.name << ": it ran into the boss";
    }
}

TEST(BossPilot, KeepsMovingAtShootingDistance)
{
    struct Case {
        const char* name;
        uv::Vec2 start;
    };
    const uv::Vec2 boss{15, 13};
    // The starts are 3, 12 and 7 units from the boss, so the pilot has to back off in one case and
    // close in from another.
    const Case cases[] = {
        {"from close by", {15, 10}},
        {"from far off", {15, 1}},
        {"from the side", {22, 13}},
    };
    for (const Case& c : cases) {
        Fight f{c.start, {boss, true, {}, {}, {}}};
        Play(f, 2);  // settles
        BossPilot pilot;
        uv::Vec2 p = c.start;
        float walked = 0, nearest = 1e9f, farthest = 0;
        for (int frame = 0; frame < 600; ++frame) {
            const uv::Vec2 push = pilot.Choose(p, f.threats, f.walkable);
            p = p + push * (pilot.speed * kStep);
            walked += push.Length() * pilot.speed * kStep;
            // The first three seconds are left for reaching the ring; the distances are taken over
            // the seven after that. The length walked counts all ten, so 40 units means an average
            // of 4 a second.
            if (frame >= 180) {
                nearest = std::fmin(nearest, (p - boss).Length());
                farthest = std::fmax(farthest, (p - boss).Length());
            }
        }
        EXPECT_GT(walked, 40.0f) << c.name << ": it stood about";
        EXPECT_GT(nearest, pilot.keepAway - 1.0f) << c.name;
        EXPECT_LT(farthest, pilot.keepAway + 1.0f) << c.name;
    }
}

TEST(BossPilot, GoalLeadsThereUnlessItIsOnFire)
{
    BossPilot pilot;
    const BossThreats quiet{{0, 10}, true, {}, {}, {}};
    const uv::Vec2 goal{6, 0};
    const auto anywhere = [](uv::Vec2, uv::Vec2) { return true; };
    uv::Vec2 p{0, 0};
    // The goal goes in as an optional pointer. The loop ends within 0.3 units of it or after two
    // seconds, and the check below tells the two apart with a little slack.
    for (int frame = 0; frame < 120 && (p - goal).Length() > 0.3f; ++frame) p = p + pilot.Choose(p, quiet, anywhere, &goal) * (pilot.speed * kStep);
    EXPECT_LT((p - goal).Length(), 0.5f) << "the pick-up was not reached";

    // A burning beam lies across the way: the pilot holds off rather than walk through it.
    BossThreats beam{{3, 10}, true, {{{3, 10}, -90, 12, 0, true}}, {}, {}};
    BossPilot held;
    p = {0, 0};
    float closest = 1e9f;
    // The beam stands still at x = 3 from y = 10 down to -2, between the start and the goal at x =
    // 6. All 120 frames are watched, since one moment of contact is enough to fail.
    for (int frame = 0; frame < 120; ++frame) {
        p = p + held.Choose(p, beam, anywhere, &goal) * (held.speed * kStep);
        closest = std::fmin(closest, BeamDistance(p, beam.beams.front()));
    }
    EXPECT_GT(closest, kBeamHit) << "it walked into the beam";
}

TEST(BossPilot, KnockedIntoAWallsMarginItPushesBackOut)
{
    // Every straight line from inside the margin is refused; from below it they are free.
    const auto margin = [](uv::Vec2 from, uv::Vec2) { return from.y < 8.5f; };
    BossPilot pilot;
    const BossThreats quiet{{0, 0}, true, {}, {}, {}};
    // The player is 9 units above the boss, where `margin` refuses every step whatever its target.
    // A pilot that took only permitted steps would have none to choose.
    const uv::Vec2 push = pilot.Choose({0, 9}, quiet, margin);
    EXPECT_GT(push.Length(), 0.5f) << "it stood still in the wall";
    EXPECT_LT(push.y, 0) << "back towards the boss's ring, away from the wall";
}

TEST(BossPilot, DangerWeighsWhatIsNear)
{
    // The boss is put far off at (50, 50) so that its own nearness adds nothing and each figure
    // comes from the shot or beam alone.
    const BossThreats none{{50, 50}, true, {}, {}, {}};
    EXPECT_EQ(BossPilot::Danger({0, 0}, 0, none), 0);
    // From x = 1 at 5 units a second to the left, the shot reaches the origin after 0.2 s, the
    // time passed to Danger as its second argument.
    const BossThreats shot{{50, 50}, true, {}, {{{1, 0}, {-5, 0}}}, {}};
    EXPECT_GT(BossPilot::Danger({0, 0}, 0.2f, shot), 0) << "the shot is on the player in 0.2 s";
    EXPECT_EQ(BossPilot::Danger({0, 3}, 0.2f, shot), 0) << "a shot three units aside";
    const BossThreats warm{{50, 50}, true, {{{0, 5}, -90, 9, 30, false}}, {}, {}};
    const BossThreats hot{{50, 50}, true, {{{0, 5}, -90, 9, 30, true}}, {}, {}};
    EXPECT_GT(BossPilot::Danger({0, 0}, 0, hot), BossPilot::Danger({0, 0}, 0, warm));
    EXPECT_EQ(BossPilot::Danger({0, -6}, 0, hot), 0) << "past the beam's end";
    // The boss is one unit away, but its flag is false, so the nearness must count for nothing.
    const BossThreats dead{{0, 1}, false, {}, {}, {}};
    EXPECT_EQ(BossPilot::Danger({0, 0}, 0, dead), 0) << "a beaten boss does not hurt";
}

}  // namespace
