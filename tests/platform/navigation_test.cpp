// Paths over the walkable tile layer: around walls without cutting corners, shortened by string
// pulling, partial when the destination cannot be reached; the agent walking them, its reached
// flag, stop and resume, and an agent on a world without a map.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/tilemap/tilemap.h"
#include "support/world_fixture.h"

namespace {

/// A Tiled map from a picture (top row first): '.' floor, '#' wall on floor, 'o' hole on floor,
/// ' ' nothing. One tile is one unit.
std::string MapText(const std::vector<std::string>& picture)
{
    auto layer = [&](const char* name, const char* tag, char ch, bool floor) {
        std::string data;
        for (const auto& row : picture) {
            for (char c : row) {
                bool filled = floor ? c != ' ' : c == ch;
                data += std::string(data.empty() ? "" : ",") + (filled ? "1" : "0");
            }
        }
        return std::string(R"({"name":")") + name + R"(","type":"tilelayer","width":)" + std::to_string(picture[0].size()) +
               R"(,"height":)" + std::to_string(picture.size()) + R"(,"data":[)" + data +
               R"(],"properties":[{"name":"tag","value":")" + tag + R"("}]})";
    };
    return R"({"type":"map","orientation":"orthogonal","width":)" + std::to_string(picture[0].size()) +
           R"(,"height":)" + std::to_string(picture.size()) +
           R"(,"tilewidth":16,"tileheight":16,"tilesets":[{"firstgid":1,"name":"t","tilewidth":16,"tileheight":16,)"
           R"("tilecount":1,"columns":1,"image":"t.png","imagewidth":16,"imageheight":16}],"layers":[)" +
           layer("Walk", "Tiles/Walk", '.', true) + "," + layer("Walls", "Tiles/Walls", '#', false) + "," +
           layer("Holes", "Tiles/Hole", 'o', false) + "]}";
}

class NavTest : public WorldTest {
protected:
    NavTest() : WorldTest(UV_SOURCE_DIR "/tests/content/maps") {}

    /// Builds the picture's map at `origin` and offers it to the world's navigation grid.
    uv::Object& Map(const std::vector<std::string>& picture, uv::Vec2 origin = {})
    {
        picture_ = picture;
        uv::Object* root = world->CreateObject("Map");
        root->SetPosition(origin);
        uv::BuildTilemap(uv::LoadTilemapFromText(MapText(picture), "maps/nav.tmj"), *root);
        world->Service<uv::NavGrid>().Offer(*root);
        walls_ = root->Find("Walls")->GetComponent<uv::Tilemap>();
        holes_ = root->Find("Holes")->GetComponent<uv::Tilemap>();
        walk_ = root->Find("Walk")->GetComponent<uv::Tilemap>();
        return *root;
    }

    /// True when a point stands on floor that is neither wall nor hole, by the map's own layers.
    bool Free(uv::Vec2 p) const { return walk_->HasTileAt(p) && !walls_->HasTileAt(p) && !holes_->HasTileAt(p); }

    /// True when a box of half size `r` moving along the segment stays on free cells, checked by
    /// sampling the segment densely.
    bool SegmentFree(uv::Vec2 a, uv::Vec2 b, float r) const
    {
        int steps = 200;
        for (int i = 0; i <= steps; ++i) {
            uv::Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
            for (uv::Vec2 d : {uv::Vec2{-r, -r}, uv::Vec2{r, -r}, uv::Vec2{-r, r}, uv::Vec2{r, r}, uv::Vec2{0, 0}}) {
                if (!Free(p + d)) return false;
            }
        }
        return true;
    }

    static float Length(uv::Vec2 from, const std::vector<uv::Vec2>& corners)
    {
        float d = 0;
        for (uv::Vec2 c : corners) {
            d += uv::Vec2::Distance(from, c);
            from = c;
        }
        return d;
    }

    uv::NavAgent* Agent(uv::Vec2 at, float speed = 4)
    {
        uv::Object* o = world->CreateObject("Walker");
        o->SetPosition(at);
        auto* agent = o->AddComponent<uv::NavAgent>();
        agent->speed = speed;
        return agent;
    }

    std::vector<std::string> picture_;
    uv::Tilemap* walls_ = nullptr;
    uv::Tilemap* holes_ = nullptr;
    uv::Tilemap* walk_ = nullptr;
};

// A wall splits the room but for a gap at the top; a hole blocks the short way below the gap.
const std::vector<std::string> kSplitRoom = {
    "##########",
    "#........#",
    "#...#....#",
    "#...#....#",
    "#...#o...#",
    "#...#....#",
    "##########",
};

TEST_F(NavTest, PathsGoAroundBlockedCellsWithFewCornersAndRoomForTheAgent)
{
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        uv::Vec2 from, to;
        float minLength, maxLength;
        size_t maxCorners;
    };
    const Case cases[] = {
        // Over the wall's top end (row y = 5 is the only way across): no path is shorter than the
        // one that turns at the wall's top corners with the agent's radius to spare (9.97).
        {"around a wall", kSplitRoom, {2.5f, 1.5f}, {7.5f, 1.5f}, 9.9f, 11.5f, 4},
        // The straight line passes 0.2 above a pillar: the agent's box would scrape it.
        {"past a pillar",
         {
             "###########",
             "#.........#",
             "#.........#",
             "#....#....#",
             "#.........#",
             "###########",
         },
         {1.5f, 3.2f}, {9.5f, 3.2f}, 8.0f, 8.6f, 3},
    };
    const float radius = 0.3f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uv::Vec2 origin{100, -50};
        uv::Object& map = Map(c.picture, origin);
        auto& grid = world->Service<uv::NavGrid>();
        ASSERT_TRUE(grid.Ready());
        auto path = grid.FindPath(origin + c.from, origin + c.to, radius);
        ASSERT_TRUE(path.has_value());
        EXPECT_FALSE(path->partial);
        ASSERT_FALSE(path->corners.empty());
        EXPECT_EQ(path->corners.back(), origin + c.to);
        uv::Vec2 prev = origin + c.from;
        for (uv::Vec2 corner : path->corners) {
            EXPECT_TRUE(SegmentFree(prev, corner, radius)) << "segment to (" << corner.x << ", " << corner.y << ")";
            prev = corner;
        }
        float length = Length(origin + c.from, path->corners);
        EXPECT_GT(length, c.minLength);
        EXPECT_LT(length, c.maxLength);
        EXPECT_LE(path->corners.size(), c.maxCorners) << "string pulling drops the cell-by-cell corners";
        world->DestroyImmediate(&map);
    }
}

TEST(NavGridCells, StepsNeverCutACornerAndUnreachableGoalsGivePartialPaths)
{
    // Cells from the bottom row up: a diagonal gap between two blocked cells is no way through.
    //   y=2  . . .
    //   y=1  # . .
    //   y=0  . # .
    std::vector<uint8_t> walkable = {1, 0, 1, 0, 1, 1, 1, 1, 1};
    uv::WalkGrid grid(3, 3, walkable);
    bool partial = false;
    auto cells = grid.FindCells({0, 0}, {1, 1}, &partial);
    EXPECT_TRUE(partial);
    EXPECT_EQ(cells, (std::vector<uv::Cell>{{0, 0}}));
    cells = grid.FindCells({2, 0}, {0, 2}, &partial);
    EXPECT_FALSE(partial);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), (uv::Cell{2, 0}));
    EXPECT_EQ(cells.back(), (uv::Cell{0, 2}));
    for (size_t i = 1; i < cells.size(); ++i) {
        uv::Cell a = cells[i - 1], b = cells[i];
        ASSERT_LE(std::abs(a.x - b.x), 1);
        ASSERT_LE(std::abs(a.y - b.y), 1);
        EXPECT_TRUE(grid.Walkable(b));
        if (a.x != b.x && a.y != b.y) {
            EXPECT_TRUE(grid.Walkable({b.x, a.y}) && grid.Walkable({a.x, b.y})) << "corner cut at step " << i;
        }
    }
    EXPECT_EQ(cells.size(), 4u) << "up, diagonally past (1,1) and (2,2), left";
    EXPECT_TRUE(grid.FindCells({1, 0}, {2, 2}).empty()) << "no path from a blocked cell";
}

TEST(NavGridCells, AnAgentAtTheEdgeOfItsCellStepsBackBeforeADiagonalPastABlockedCorner)
{
    //   y=1  . . #
    //   y=0  . . .
    // The agent stands at the right edge of cell (1,0), just below the blocked cell's corner; the
    // way goes diagonally up to the left. Straight there, its body would brush the corner.
    std::vector<uint8_t> walkable = {1, 1, 1, 1, 1, 0};
    uv::WalkGrid grid(3, 2, walkable);
    const uv::Vec2 from{1.99f, 0.65f}, to{0.5f, 1.5f};
    const std::vector<uv::Cell> cells = grid.FindCells({1, 0}, {0, 1});
    ASSERT_EQ(cells, (std::vector<uv::Cell>{{1, 0}, {0, 1}}));
    const uv::Vec2 body{0.3f, 0.3f};
    ASSERT_FALSE(grid.Clear(from, to, body));
    const std::vector<uv::Vec2> corners = grid.Smooth(from, cells, to, {0.4f, 0.4f});
    uv::Vec2 at = from;
    for (uv::Vec2 c : corners) {
        EXPECT_TRUE(grid.Clear(at, c, body)) << "from (" << at.x << ", " << at.y << ") to (" << c.x << ", " << c.y << ")";
        at = c;
    }
    EXPECT_EQ(corners.back().x, to.x);
    EXPECT_EQ(corners.back().y, to.y);
}

TEST_F(NavTest, UnreachableDestinationEndsAtTheNearestReachablePoint)
{
    Map({
        "#######",
        "#..#..#",
        "#..#..#",
        "#######",
    });
    auto& grid = world->Service<uv::NavGrid>();
    auto path = grid.FindPath({1.5f, 1.5f}, {5.5f, 1.5f}, 0.2f);
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->partial);
    EXPECT_EQ(path->corners.back(), (uv::Vec2{2.5f, 1.5f})) << "the cell of the closed side next to the goal";
    // No path at all from far off the grid, and none to a point that is not finite.
    EXPECT_FALSE(grid.FindPath({-40, 3}, {2.5f, 1.5f}).has_value());
    EXPECT_FALSE(grid.FindPath({1.5f, 1.5f}, {std::numeric_limits<float>::infinity(), 0}).has_value());
}

TEST_F(NavTest, AgentWalksAroundTheWallAndReportsReached)
{
    Map(kSplitRoom);
    uv::NavAgent* agent = Agent({2.5f, 1.5f});
    agent->stoppingDistance = 0.1f;
    uv::Vec2 goal{7.5f, 1.5f};
    agent->SetDestination(goal);
    EXPECT_FALSE(agent->Reached()) << "the path is found on the next frame";
    EXPECT_TRUE(agent->HasDestination());
    Frames(1);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->Reached());
    float planned = agent->RemainingDistance();
    EXPECT_GT(planned, 9.0f);
    int frames = 0;
    bool alwaysFree = true;
    while (!agent->Reached() && frames < 600) {
        Frames(1);
        ++frames;
        alwaysFree = alwaysFree && Free(agent->GetObject().Position());
    }
    EXPECT_TRUE(agent->Reached());
    EXPECT_TRUE(alwaysFree) << "the agent never stood on a wall or a hole";
    EXPECT_NEAR(uv::Vec2::Distance(agent->GetObject().Position(), goal), 0.1f, 1e-3f);
    // 4 units per second: the walk takes the path's length over the speed, give or take a frame.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, (planned - 0.1f) / 4.0f, 2.0f / 60.0f);
    EXPECT_FALSE(agent->HasPath());
    Frames(10);
    EXPECT_TRUE(agent->Reached()) << "it stays reached while the destination stands";
}

TEST_F(NavTest, StopHoldsTheAgentOnItsPathAndResumeGoesOn)
{
    Map(kSplitRoom);
    uv::NavAgent* agent = Agent({2.5f, 1.5f});
    agent->SetDestination({7.5f, 1.5f});
    Frames(30);
    agent->Stop();
    EXPECT_TRUE(agent->isStopped);
    uv::Vec2 held = agent->GetObject().Position();
    float remaining = agent->RemainingDistance();
    Frames(60);
    EXPECT_EQ(agent->GetObject().Position(), held);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), remaining);
    EXPECT_FALSE(agent->Reached());
    agent->Resume();
    Seconds(5);
    EXPECT_TRUE(agent->Reached());
}

TEST_F(NavTest, ResetPathAndAnInfiniteDestinationLeaveTheAgentStanding)
{
    Map(kSplitRoom);
    uv::NavAgent* agent = Agent({2.5f, 1.5f});
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void()> clear;
    };
    const Case cases[] = {
        {"ResetPath", [agent] { agent->ResetPath(); }},
        {"destination at positive infinity", [agent, inf] { agent->SetDestination({inf, inf}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        agent->SetDestination({7.5f, 1.5f});
        Frames(10);
        ASSERT_TRUE(agent->HasPath());
        c.clear();
        uv::Vec2 at = agent->GetObject().Position();
        Frames(30);
        EXPECT_EQ(agent->GetObject().Position(), at);
        EXPECT_FALSE(agent->HasDestination());
        EXPECT_FALSE(agent->HasPath());
        EXPECT_FALSE(agent->Reached());
        EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
    }
}

TEST_F(NavTest, AgentReachesAMovingDestinationAndAnUnreachableOnesNearestPoint)
{
    Map({
        "#########",
        "#.......#",
        "#.......#",
        "#.#######",
        "#...o...#",
        "#########",
    });
    uv::NavAgent* agent = Agent({1.5f, 1.5f}, 6);
    // The right end of the bottom row lies behind the hole; the nearest reachable cell to it by
    // walking distance is up through the gap, at (6, 3).
    agent->SetDestination({6.5f, 1.5f});
    Seconds(3);
    EXPECT_TRUE(agent->PathPartial());
    EXPECT_TRUE(agent->Reached()) << "an unreachable destination is reached at its nearest point";
    EXPECT_NEAR(uv::Vec2::Distance(agent->GetObject().Position(), {6.5f, 3.5f}), agent->stoppingDistance, 1e-3f);
    // A destination that keeps moving, as a chased player does.
    for (int i = 0; i < 120; ++i) {
        agent->SetDestination({1.5f + 5.0f * static_cast<float>(i) / 120.0f, 4.5f});
        Frames(1);
        EXPECT_TRUE(Free(agent->GetObject().Position()));
    }
    Seconds(1);
    EXPECT_TRUE(agent->Reached());
    EXPECT_FALSE(agent->PathPartial());
    EXPECT_LT(uv::Vec2::Distance(agent->GetObject().Position(), agent->Destination()), agent->stoppingDistance + 1e-3f);
}

TEST_F(NavTest, AgentWithoutAMapDoesNothing)
{
    uv::NavAgent* agent = Agent({1, 1});
    agent->SetDestination({5, 5});
    Frames(30);
    EXPECT_EQ(agent->GetObject().Position(), (uv::Vec2{1, 1}));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->Reached());
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
    EXPECT_FALSE(world->Service<uv::NavGrid>().Ready());
    EXPECT_FALSE(world->Service<uv::NavGrid>().FindPath({1, 1}, {5, 5}).has_value());
}

TEST_F(NavTest, AgentWithARigidbodyMovesItsBodyAndFindsANewPathWhenMovedByHand)
{
    Map(kSplitRoom);
    uv::NavAgent* agent = Agent({2.5f, 1.5f});
    auto* body = agent->GetObject().AddComponent<uv::Rigidbody>();
    body->SetFixedRotation(true);
    auto* shape = agent->GetObject().AddComponent<uv::CircleCollider>();
    shape->SetRadius(0.2f);
    agent->SetDestination({7.5f, 1.5f});
    Seconds(1);
    EXPECT_GT(agent->GetObject().Position().y, 2.5f) << "walking up towards the gap";
    EXPECT_EQ(agent->GetObject().Position(), body->Position());
    // Carried over the wall by hand: the corners on the left side are dropped for a new path.
    agent->GetObject().SetPosition({6.5f, 3.5f});
    Frames(2);
    auto corners = agent->Corners();
    ASSERT_FALSE(corners.empty());
    EXPECT_TRUE(std::all_of(corners.begin(), corners.end(), [](uv::Vec2 c) { return c.x > 5; }));
    bool alwaysFree = true;
    for (int i = 0; i < 300 && !agent->Reached(); ++i) {
        Frames(1);
        alwaysFree = alwaysFree && Free(agent->GetObject().Position());
    }
    EXPECT_TRUE(agent->Reached());
    EXPECT_TRUE(alwaysFree);
    EXPECT_LT(uv::Vec2::Distance(agent->GetObject().Position(), {7.5f, 1.5f}), agent->stoppingDistance + 0.02f);
}

TEST_F(NavTest, TiledMapOffersItsWalkableLayerWhileActive)
{
    uv::Object* room = Spawn("templates/RoomMap");
    auto& grid = world->Service<uv::NavGrid>();
    ASSERT_TRUE(grid.Ready());
    // room.tmj: floor inside the border, minus its inner walls and holes.
    EXPECT_TRUE(grid.WalkableAt({1.5f, 1.5f}));
    EXPECT_FALSE(grid.WalkableAt({0.5f, 1.5f})) << "border wall";
    EXPECT_FALSE(grid.WalkableAt({2.5f, 3.5f})) << "inner wall";
    EXPECT_FALSE(grid.WalkableAt({5.5f, 4.5f})) << "hole";
    uv::NavAgent* agent = world->CreateObject("Walker")->AddComponent<uv::NavAgent>();
    agent->GetObject().SetPosition({1.5f, 1.5f});
    agent->SetDestination({6.5f, 4.5f});
    Seconds(4);
    EXPECT_TRUE(agent->Reached());

    room->SetActive(false);
    EXPECT_FALSE(grid.Ready()) << "an inactive map offers no grid";
    agent->SetDestination({1.5f, 1.5f});
    uv::Vec2 at = agent->GetObject().Position();
    Frames(30);
    EXPECT_EQ(agent->GetObject().Position(), at);
    room->SetActive(true);
    Seconds(4);
    EXPECT_TRUE(agent->Reached());
}

}  // namespace

namespace {

TEST_F(NavTest, FloorsSideBySideEachFindTheirPathsOnTheirOwnMap)
{
    // Two floors of one scene, 20 units apart; the second was offered last. A path on the first
    // floor goes around the first floor's wall, one on the second floor straight across.
    Map({"#####", "#.#.#", "#.#.#", "#...#", "#####"}, {0, 0});
    Map({"#####", "#...#", "#...#", "#...#", "#####"}, {20, 0});
    auto& grid = world->Service<uv::NavGrid>();
    auto first = grid.FindPath({1.5f, 3.5f}, {3.5f, 3.5f});
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->partial);
    EXPECT_GE(first->corners.size(), 3u) << "around the first floor's wall";
    for (uv::Vec2 c : first->corners) EXPECT_LT(c.x, 5) << "the path stays on the first floor";
    auto second = grid.FindPath({21.5f, 3.5f}, {23.5f, 3.5f});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->corners.size(), 1u) << "straight across the open second floor";
    EXPECT_TRUE(grid.WalkableAt({1.5f, 2.5f}));
    EXPECT_FALSE(grid.WalkableAt({2.5f, 2.5f})) << "the first floor's wall";
    EXPECT_TRUE(grid.WalkableAt({22.5f, 2.5f}));
}

}  // namespace
