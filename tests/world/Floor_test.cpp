// A floor: its enemies and the closest-enemy search, the ladder hidden under one candidate rock,
// the floor's own area, the deepest-floor marker, and a floor built from a map.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/tilemap/tilemap.h"
#include "world/BiomeTestSupport.h"
#include "world/LadderController.h"
#include "world/LevelTiles.h"
#include "world/PlayerFloor.h"
#include "world/SetLastFloor.h"

namespace {

TEST_F(BiomeTest, ResettingAFloorListsEveryEnemyUnderItAndBringsThemBack)
{
    FloorsManager* floor = MakeFloor("Floor");
    TestEnemy* awake = AddEnemy(floor->GetObject(), {2, 0});
    TestEnemy* asleep = AddEnemy(floor->GetObject(), {3, 0});
    // This enemy is both dead and inactive, so the reset has to find enemies on inactive objects
    // as well, and undo both conditions.
    asleep->dead = true;
    asleep->GetObject().SetActive(false);
    uv::Object* elsewhere = world->CreateObject("Elsewhere");
    TestEnemy* stranger = AddEnemy(*elsewhere, {4, 0});
    floor->AddEnemy(*stranger);
    // The two enemies placed under the floor are not in the list yet: being a child is not enough
    // until the floor gathers its enemies.
    ASSERT_EQ(floor->LevelEnemies().size(), 1u) << "an enemy may add itself";

    floor->ResetLevel();
    const std::vector<IEnemyEntity*> listed = floor->LevelEnemies();
    // The reset discards the old list instead of adding to it, so the stranger drops out, and the
    // rest follow the order in which they were created under the floor.
    EXPECT_EQ(listed, (std::vector<IEnemyEntity*>{awake, asleep})) << "rebuilt from the floor's own enemies";
    EXPECT_TRUE(asleep->GetObject().ActiveSelf());
    EXPECT_FALSE(asleep->dead);
    EXPECT_EQ(awake->resets, 1);
    EXPECT_EQ(asleep->resets, 1);
    EXPECT_EQ(stranger->resets, 0);
    floor->AddEnemy(*awake);
    EXPECT_EQ(floor->LevelEnemies().size(), 2u) << "no enemy listed twice";
}

TEST_F(BiomeTest, TheClosestLivingActiveEnemyWithinRangeIsTheTargetAndTiesKeepTheFirst)
{
    FloorsManager* floor = MakeFloor("Floor");
    TestEnemy* left = AddEnemy(floor->GetObject(), {-2, 0}, "Left");
    TestEnemy* right = AddEnemy(floor->GetObject(), {2, 0}, "Right");
    TestEnemy* dead = AddEnemy(floor->GetObject(), {0, 1}, "Dead");
    TestEnemy* inactive = AddEnemy(floor->GetObject(), {0, -0.5f}, "Inactive");
    TestEnemy* far = AddEnemy(floor->GetObject(), {3, 0}, "Far");
    // The list is filled first and the states are changed afterwards, which shows that the search
    // reads death and activity at the time of the call. Dead at distance 1 and Inactive at 0.5 are
    // both nearer than the living pair at 2 and would win if they were not passed over.
    floor->SetEnemies();
    dead->dead = true;
    inactive->GetObject().SetActive(false);
    // These marks are set by hand so that the search has something to clear. Far sits at distance
    // 3, beyond the range of the second case, yet must still end up unmarked.
    right->marked = true;
    far->marked = true;

    struct Case {
        const char* what;
        float maxDis;
        IEnemyEntity* want;
    };
    // Left and Right both stand 2 away from the origin, and Left was created first. The range is
    // exclusive: with a limit of 2 a distance of 2 fails, so the search returns null and Left also
    // loses the mark it got in the first case.
    const std::vector<Case> cases = {
        {"two at distance 2: the first listed", 5, left},
        {"exactly at the range does not count", 2, nullptr},
        {"a wider range changes nothing about the tie", 10, left},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(floor->ClosestEnemyController({0, 0}, c.maxDis), c.want) << c.what;
        EXPECT_EQ(left->marked, c.want == left) << c.what;
        EXPECT_FALSE(right->marked) << c.what << ": the one it passed loses its mark";
        EXPECT_FALSE(far->marked) << c.what;
    }
    // The body, not the component's object, is what is measured.
    right->body = world->CreateObject("RightBody");
    // The body is 0.5 from the origin while the enemy's own object stays at 2. Measured by the
    // object, this would still be a tie and Left would win.
    right->body->SetPosition({0.5f, 0});
    EXPECT_EQ(floor->ClosestEnemyController({0, 0}, 5), right);
    EXPECT_FALSE(left->marked) << "the earlier result loses its mark to a closer one";
    EXPECT_TRUE(right->marked);
    dead->dead = false;
    // Seen from this point Dead is 0.2 away and the body of Right about 1.3, so the revived enemy
    // wins by distance and not by its place in the list.
    EXPECT_EQ(floor->ClosestEnemyController({0, 1.2f}, 5), dead) << "alive again, it counts";
}

TEST_F(BiomeTest, TheLadderHidesUnderExactlyOneCandidateAndOnlyThatRocksBreakRevealsIt)
{
    FloorsManager* floor = MakeFloor("Floor", {20, 0});
    std::vector<OreController*> rocks;
    // The rocks stand at x 2, 5, 8 and 11, so the position check below can tell which of them the
    // ladder was put on.
    for (int i = 0; i < 4; ++i) rocks.push_back(AddLadderRock(*floor, {2.0f + 3.0f * i, 5}));
    // The candidates have to be collected before the reset, which picks the ladder's rock from
    // them.
    floor->SetOres();
    ASSERT_EQ(floor->LadderOres.size(), 4u);
    floor->ResetLevel();

    // The loop runs through all the rocks instead of stopping at the first carrier, so that a
    // second one would be noticed.
    OreController* hiding = nullptr;
    int carriers = 0;
    for (OreController* r : rocks) {
        if (!r->spawnLadder) continue;
        ++carriers;
        hiding = r;
    }
    ASSERT_EQ(carriers, 1);
    uv::Object* ladder = floor->Ladder();
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(hiding->Ladder.Get(), ladder);
    ExpectAt(ladder->Position(), hiding->GetObject().Position(), "the ladder stands on its rock");
    auto* controller = ladder->GetComponent<LadderController>();
    uv::Object* exit = controller->ChangeFloor.Get();
    ASSERT_NE(exit, nullptr);

    // The other rocks are broken first, because the hiding rock's break shows the exit for good
    // and would make the checks on the others impossible. Health 0 is what destroys a rock.
    for (OreController* r : rocks) {
        if (r == hiding) continue;
        r->ChangeHealth(0);
        EXPECT_TRUE(r->isDestroyed);
        EXPECT_FALSE(controller->ladderFound);
        EXPECT_FALSE(exit->ActiveSelf()) << "another rock's break leaves the exit hidden";
    }
    hiding->ChangeHealth(0);
    EXPECT_TRUE(controller->ladderFound);
    EXPECT_TRUE(exit->ActiveSelf());
}

// Ladder() is null on such a floor even after a reset, so its users have to allow for that.
TEST_F(BiomeTest, AFloorWithoutCandidateRocksPlacesNoLadder)
{
    FloorsManager* floor = MakeFloor("Floor");
    floor->ResetLevel();
    EXPECT_EQ(floor->Ladder(), nullptr);
    EXPECT_TRUE(world->FindAll<LadderController>(true).empty());
}

TEST_F(BiomeTest, EnteringAFloorsOwnAreaMakesItThePlayersFloor)
{
    FloorsManager* upper = MakeFloor("Upper", {0, 0});
    FloorsManager* lower = MakeFloor("Lower", {40, 0});
    for (FloorsManager* f : {upper, lower}) {
        uv::SpawnOptions at;
        at.parent = &f->GetObject();
        // Both areas have the same offset from their floor, which puts them at {17, 11} and {57,
        // 11}. The player's points {10, 10} and {50, 10} lie equally far from them, so the two
        // halves of the test differ in the floor alone.
        at.position = f->GetObject().Position() + uv::Vec2{17, 11};
        Spawn("templates/world/FloorArea", at);
    }
    player->SetPosition({10, 10});
    Frames(3);
    EXPECT_EQ(PlayerFloor(), upper);
    player->SetPosition({50, 10});
    // The move takes effect through the area and not at once, so some frames have to pass before
    // the floor is read.
    Frames(3);
    EXPECT_EQ(PlayerFloor(), lower);
}

TEST_F(BiomeTest, TheDeepestFloorMarkerOnlyEverRaisesTheProgress)
{
    LevelsProgressManager* progress = LevelsProgressManager::current();
    ASSERT_NE(progress, nullptr) << "the game manager adds the level progress";
    EXPECT_EQ(progress->GetObject().GetComponent<GameManager>(), GameManager::current());
    progress->LastFloor = 2;
    progress->LastBiome = 1;

    struct Case {
        const char* what;
        int32_t floor;
        bool setBiome;
        int32_t biome;
        int32_t wantFloor;
        int32_t wantBiome;
    };
    // The cases share one progress and must run in this order, starting from floor 2 and biome 1.
    // Biome 5 in the first is ignored because its flag is off. The third keeps floor 4 against its
    // own 3 while raising the biome to 2, and the last raises the floor to 6 but leaves the biome:
    // the two values are compared separately.
    const std::vector<Case> cases = {
        {"a deeper floor raises it", 4, false, 5, 4, 1},
        {"a shallower one does not lower it", 1, false, 0, 4, 1},
        {"a marker with a biome raises the biome", 3, true, 2, 4, 2},
        {"but never lowers it", 6, true, 0, 6, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        uv::SpawnOptions at;
        // The markers stand ten units apart, at x 10, 20, 30 and 40, so the player reaches one
        // without touching its neighbours.
        at.position = uv::Vec2{10.0f * static_cast<float>(++n), 30};
        // The marker stays inactive until its fields are set, so it cannot act on the values of
        // the template.
        at.inactive = true;
        uv::Object* marker = Spawn("templates/world/LastFloorMarker", at);
        auto* last = marker->GetComponent<SetLastFloor>();
        last->FloorIndex = c.floor;
        last->SetBiome = c.setBiome;
        last->BiomeIndex = c.biome;
        marker->SetActive(true);
        player->SetPosition(marker->Position());
        Frames(3);
        EXPECT_EQ(progress->LastFloor, c.wantFloor) << c.what;
        EXPECT_EQ(progress->LastBiome, c.wantBiome) << c.what;
    }
}

TEST_F(BiomeTest, OfTwoTileMapsWithATileAtAPointTheLastListedAnswers)
{
    // Two 3 x 1 layers: the first filled everywhere, the second only in its middle cell.
    auto layer = [&](const char* name, std::vector<uint32_t> gids) {
        uv::Object* o = world->CreateObject(name);
        auto* map = o->AddComponent<uv::Tilemap>();
        // The cells are one unit wide and a tile id of 0 means an empty cell. With three cells
        // from the origin, x 0.5, 1.5 and 3.5 fall in the first cell, in the middle one and past
        // the right edge.
        map->Assign(nullptr, 3, 1, {1, 1}, std::move(gids));
        return map;
    };
    uv::Tilemap* ground = layer("Ground", {1, 1, 1});
    uv::Tilemap* bridge = layer("Bridge", {0, 1, 0});
    uv::Object* o = world->CreateObject("LevelTiles");
    auto* tiles = o->AddComponent<LevelTiles>();
    // The order matters: where both layers have a tile the later entry answers, so swapping the
    // two would make Ground hide Bridge.
    tiles->LevelTileMaps = {ground, bridge};
    EXPECT_EQ(tiles->ExistTileInPosition(0.5f, 0.5f), ground);
    EXPECT_EQ(tiles->ExistTileInPosition(1.5f, 0.5f), bridge) << "both have a tile: the last listed";
    EXPECT_EQ(tiles->ExistTileInPosition(3.5f, 0.5f), nullptr) << "neither has one";
}

/// A floor built from a small map of the test content: its spawn point, candidate rocks and
/// walkable tiles are objects of the map, found once the map exists.
class MapFloorTest : public BiomeTest {
protected:
    FloorsManager* FloorFromMap(const std::string& name, uv::Vec2 origin)
    {
        std::ifstream in(UV_SOURCE_DIR "/tests/content/world_biome/maps/SmallFloor.tmj");
        std::stringstream text;
        text << in.rdbuf();
        uv::Object* root = world->CreateObjectInactive(name);
        root->SetPosition(origin);
        auto* floor = root->AddComponent<FloorsManager>();
        // Both paths are resolved from the floor's object, so the child created below has to be
        // called Map, and the rest of each path has to match the layers and objects inside the map
        // file.
        floor->SpawnPointPath = "Map/Markers/SpawnPoint";
        floor->LadderOresPath = "Map/LadderRocks";
        floor->LadderObject = {uv::resources::LoadTemplate("templates/world/Ladder")};
        uv::Object* map = world->CreateObjectInactive("Map");
        map->SetParent(root, false);
        map->AddComponent<uv::TiledMap>()->map.map = uv::LoadTilemapFromText(text.str(), "maps/world_biome/SmallFloor.tmj");
        map->SetActive(true);
        // The floor is switched on last, when its paths, its ladder template and the map under it
        // are all in place; its lookups would otherwise find no spawn point and no rocks.
        root->SetActive(true);
        return floor;
    }
};

TEST_F(MapFloorTest, AFloorFindsItsMapsSpawnPointAndRocksAndItsWalkableTiles)
{
    FloorsManager* floor = FloorFromMap("Floor", {100, 0});
    uv::Object* levelTiles = world->CreateObjectInactive("LevelTiles");
    auto* tiles = levelTiles->AddComponent<LevelTiles>();
    // No tile map is listed by hand here. The tag has to be set before the object becomes active,
    // and the list is then filled from the map's layer.
    tiles->TilesTag = "Tiles/Walk";
    levelTiles->SetActive(true);

    BiomeSetup s;
    s.forced = {{0, floor}};
    s.maxFloors = 1;
    MakeBiome(s);
    // The map's objects and the player's placement need these frames; the spawn point is looked up
    // after them.
    Frames(3);
    uv::Object* spawn = floor->GetObject().Find("Map/Markers/SpawnPoint");
    ASSERT_NE(spawn, nullptr);
    ExpectAt(player->Position(), spawn->Position(), "placed on the map's spawn point");
    EXPECT_EQ(floor->LadderOres.size(), 3u) << "every rock of the map's candidate layer";
    EXPECT_NE(floor->Ladder(), nullptr);
    EXPECT_EQ(PlayerFloor(), floor) << "the floor's area agrees with the biome";

    // This has to hold before the first entry is read below, so it stops the test instead of just
    // reporting.
    ASSERT_EQ(tiles->LevelTileMaps.size(), 1u);
    EXPECT_EQ(tiles->ExistTileInPosition(spawn->Position().x, spawn->Position().y), tiles->LevelTileMaps[0].Get());
    // Queries use world coordinates. The floor starts at x 100, so 100.5 is the middle of its
    // corner cell, while the world's origin lies 100 units to the left of the map.
    EXPECT_EQ(tiles->ExistTileInPosition(100.5f, 0.5f), nullptr) << "the walls' corner holds no walkable tile";
    EXPECT_EQ(tiles->ExistTileInPosition(0, 0), nullptr) << "off the map";
}

}  // namespace
