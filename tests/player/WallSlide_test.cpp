// Walking against walls built the way the tile maps build them (merged cell rectangles of static
// boxes): the feet slide along walls and round convex corners, and a doorway one tile wide takes a
// player a few pixels off its centre but does not pull in one standing well beside it.
#include "player/WallSlide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "platform/tilemap/tilemap.h"

using uv::CellRect;
using uv::Vec2;
using uv::input::Key;

namespace {
constexpr float kPixel = 1.0f / 16.0f;
}

class WallSlideTest : public PlayerTest {
protected:
    WallSlideTest()
    {
        pc->EnterMovementState();
        Frames(1);
        feetOffset_ = WallSlide::FeetOf(*pc->rb).center - pc->rb->Position();
    }

    uv::Object* Walls(const std::vector<CellRect>& rects)
    {
        uv::Object* walls = world->CreateObject("Walls");
        walls->SetLayer(uv::Physics::NameToLayer("Walls"));
        uv::AddCellColliders(*walls, rects, {1, 1}, false);
        Frames(1);
        return walls;
    }
    void PutFeetAt(Vec2 p)
    {
        player->SetPosition(p - feetOffset_);
        Frames(1);
    }
    Vec2 Feet() const { return player->Position() + feetOffset_; }
    void Hold(const std::vector<Key>& keys, float seconds)
    {
        for (Key k : keys) uv::input::InjectKey(*world, k, true);
        Seconds(seconds);
        for (Key k : keys) uv::input::InjectKey(*world, k, false);
        Frames(2);
    }
    float Speed() const { return pm->ActMovementSpeed / 100.0f / world->time().fixedDeltaTime; }

    Vec2 feetOffset_;
};

TEST_F(WallSlideTest, TheFeetAreTheRoundColliderOfTheTemplate)
{
    const WallSlide::Feet feet = WallSlide::FeetOf(*pc->rb);
    ASSERT_TRUE(feet);
    EXPECT_NEAR(feet.radius, 0.3f, 1e-5f);
    EXPECT_EQ(feet.layer, player->Layer());
}

TEST_F(WallSlideTest, ConvexCornersAreWalkedRound)
{
    // A block whose top-left corner is (2, 0) for the straight pushes, whose bottom-left corner is
    // (2, 0) for the diagonal one. Every case holds its keys 1.5 s, at least 6 units of walking.
    struct Case {
        const char* what;
        CellRect block;
        Vec2 feet;
        std::vector<Key> keys;
        float minX;  // the feet got past the block's far side
    };
    const std::vector<Case> cases = {
        {"D, feet 2 px over the top", {2, -3, 3, 3}, {1.5f, 2 * kPixel}, {Key::D}, 5.3f},
        {"D, feet just above the top", {2, -3, 3, 3}, {1.5f, 0.02f}, {Key::D}, 5.3f},
        {"W+D into the bottom corner", {2, 0, 3, 3}, {1.5f, -0.6f}, {Key::W, Key::D}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uv::Object* walls = Walls({c.block});
        PutFeetAt(c.feet);
        Hold(c.keys, 1.5f);
        EXPECT_GT(Feet().x, c.minX);
        world->Destroy(walls);
        Frames(1);
    }
}

TEST_F(WallSlideTest, ADiagonalPushAlongAStraightWallSlidesAtTheFullSpeedAlongIt)
{
    Walls({{2, -10, 1, 20}});
    PutFeetAt({2 - 0.31f, 0});
    Hold({Key::W, Key::D}, 1.0f);
    // Friction against the wall would hold back much of the 0.71 × speed along it.
    EXPECT_GT(Feet().y, 0.9f * 0.7071f * Speed() * 1.0f);
    EXPECT_LT(Feet().x, 2 - 0.29f) << "the wall holds";
}

TEST_F(WallSlideTest, AOneTileDoorwayTakesAPlayerAFewPixelsOffItsCentreOnly)
{
    // A wall along row 1 with a doorway in cell 0 (centre x 0.5); the player walks up from below.
    Walls({{-6, 1, 6, 1}, {1, 1, 6, 1}});
    struct Case {
        float offset;  // feet from the doorway's centre
        bool passes;
    };
    const std::vector<Case> cases = {
        {0, true},
        {4 * kPixel, true},
        {-4 * kPixel, true},
        {6.5f * kPixel, true},
        {-6.5f * kPixel, true},
        {10 * kPixel, false},
        {-12 * kPixel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset / kPixel) + " px off");
        PutFeetAt({0.5f + c.offset, 0.3f});
        Hold({Key::W}, 1.0f);
        if (c.passes) {
            EXPECT_GT(Feet().y, 2.5f) << "through the doorway";
            EXPECT_NEAR(Feet().x, 0.5f, 0.2f + 1e-3f) << "inside the doorway's width";
        } else {
            EXPECT_LT(Feet().y, 1 - 0.29f) << "still below the wall";
            // Not drawn towards the doorway (sliding off the jamb away from it is fine).
            EXPECT_GE(std::abs(Feet().x - 0.5f), std::abs(c.offset) - 1e-3f);
        }
        player->SetPosition({0, -5});  // out of the way while the next case is placed
        Frames(2);
    }
}

TEST_F(WallSlideTest, HeadOnIntoAFlatWallThePlayerStopsWithoutDrifting)
{
    Walls({{-10, 1, 20, 1}});
    PutFeetAt({0.3f, 0.3f});
    Hold({Key::W}, 1.0f);
    EXPECT_NEAR(Feet().x, 0.3f, 1e-3f);
    EXPECT_NEAR(Feet().y, 1 - 0.3f, 0.03f);
}

TEST(WallSlideResolve, APillarDeadAheadGivesNoSideAndASteerOnlyThroughFreeSpace)
{
    // A box 0.2 wide right ahead: both sides are as near, so the correction takes neither.
    const std::vector<WallSlide::Solid> pillar = {{false, {0, 1}, {0.1f, 0.5f}, 0, 0}};
    const Vec2 step = WallSlide::Resolve(pillar, {0, 0.5f - 0.31f}, 0.3f, {0, 0.08f});
    EXPECT_NEAR(step.x, 0, 1e-5f);
    EXPECT_LE(step.y, 1e-5f);
    // Free space: the step is untouched.
    const Vec2 open = WallSlide::Resolve(pillar, {3, 0}, 0.3f, {0.05f, 0.06f});
    EXPECT_NEAR(open.x, 0.05f, 1e-6f);
    EXPECT_NEAR(open.y, 0.06f, 1e-6f);
}
