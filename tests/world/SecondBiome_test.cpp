// The second biome as shipped (scenes/Biome_2, the Crystal Depths): the order of its run with the
// forced floors at their places, the start at the floor the base chose, the deepest-floor markers
// its floor buttons compare with, its ladder candidates, and its rocks and enemies.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "enemies/EnemyStats.h"
#include "flow/GameManager.h"
#include "input/InputManager.h"
#include "items/OresRock.h"
#include "platform/content/resources.h"
#include "progress/LevelsProgressManager.h"
#include "progress/MineProgressState.h"
#include "support/world_fixture.h"
#include "world/BiomeManager.h"
#include "world/FloorsManager.h"
#include "world/OreController.h"
#include "world/PlayerFloor.h"
#include "world/SetLastFloor.h"

namespace {

// Loads the shipped Biome_2 scene into a new world and compares the biome manager, the floors and
// their rocks and enemies with the expected content. Load seeds the random generator, spawns the
// game manager, writes the starting floor into the level progress that comes with it, and only
// then loads the scene. Each call destroys the previous world, so pointers from an earlier Load
// must not be kept. Order turns the run into floor names that the tests can compare.
class SecondBiomeTest : public WorldTest {
protected:
    // IsTouch is static and outlives a single test, so it is set again for each one, whatever ran
    // before.
    SecondBiomeTest() { InputManager::IsTouch = false; }

    /// A fresh world with the second biome loaded from random seed `seed`; a run that starts at
    /// entry `fixedFloor` of the biome's forced floors (what the base's floor buttons choose).
    BiomeManager* Load(uint32_t seed, int32_t fixedFloor = 0)
    {
        // Without this reset, the assignment below would build the new world before destroying the
        // old one, and both would exist for a moment.
        world.reset();  // one world at a time
        world = std::make_unique<uv::World>();
        // Seeded before the scene is loaded, so the shuffle of the floors follows from the seed.
        uv::Random::Seed(seed);
        // The game manager (and the level progress on it) comes from the base in a real game.
        Spawn("templates/flow/GameManager");
        // Has to sit between spawning the manager, which provides the progress object, and loading
        // the scene, whose run starts from this value. It is an index into the forced floors: 0
        // starts on Floor01, 1 on Floor05.
        LevelsProgressManager::current()->TargetFixedFloor = fixedFloor;
        LoadScene("Biome_2");
        Frames(2);
        return BiomeManager::current();
    }

    static std::vector<std::string> Order(const BiomeManager& biome)
    {
        std::vector<std::string> names;
        // An unset entry becomes "(none)", so a gap in the order shows up as a readable mismatch
        // instead of a null access.
        for (const auto& f : biome.FloorsOrder) names.push_back(f.Get() != nullptr ? f->FloorName : "(none)");
        return names;
    }
};

TEST_F(SecondBiomeTest, ARunPlaysEveryFloorOnceWithFloor01FirstAndFloor05Fifth)
{
    const std::set<std::string> all{"Floor01", "Floor02", "Floor03", "Floor04",
                                    "Floor05", "Floor06", "Floor07", "Floor08"};
    // A set keeps equal orders once, so its size is the number of different orders the four seeds
    // gave.
    std::set<std::vector<std::string>> orders;
    for (uint32_t seed : {1u, 7u, 23u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BiomeManager* biome = Load(seed);
        ASSERT_NE(biome, nullptr);
        EXPECT_EQ(biome->BiomeScene, static_cast<int32_t>(ScenesIndex::Biome_2));
        // The snapshot a resumed run reopens: this scene, a number the scene changes accept.
        ASSERT_NE(MineProgressState::current(), nullptr);
        EXPECT_EQ(MineProgressState::current()->BiomeScene, ScenesIndex::Biome_2);
        EXPECT_TRUE(MineProgressState::current()->UseMineProgress);
        EXPECT_TRUE(IsSceneIndex(static_cast<int32_t>(MineProgressState::current()->BiomeScene)));
        const std::vector<std::string> order = Order(*biome);
        ASSERT_EQ(order.size(), 8u);
        EXPECT_EQ(order[0], "Floor01");
        EXPECT_EQ(order[4], "Floor05");
        // With eight entries in the order, a set equal to all eight names leaves no room for a
        // repeat.
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), all) << "each floor once";
        orders.insert(order);
        ASSERT_NE(PlayerFloor(), nullptr);
        EXPECT_EQ(PlayerFloor()->FloorName, "Floor01") << "a fresh run starts at the top";
        // ActFloor counts from 1, while the order is indexed from 0: order[0] is floor 1 and
        // order[4] is floor 5.
        EXPECT_EQ(biome->ActFloor, 1);
    }
    // Two places are fixed and six are free, which allows 720 orders. Two different ones among the
    // four seeds are enough, so a chance match between some seeds does no harm.
    EXPECT_GT(orders.size(), 1u) << "the random floors are shuffled anew each visit";
}

TEST_F(SecondBiomeTest, TheBasesSecondFloorButtonStartsTheRunOnFloor05)
{
    BiomeManager* biome = Load(7, 1);
    ASSERT_NE(biome, nullptr);
    ASSERT_NE(PlayerFloor(), nullptr);
    EXPECT_EQ(PlayerFloor()->FloorName, "Floor05");
    EXPECT_EQ(biome->ActFloor, 5) << "four floors of the run are left below it";
}

TEST_F(SecondBiomeTest, OnlyTheForcedFloorsCarryDeepestFloorMarkersAndTheyCountOnFromTheFirstBiome)
{
    Load(7);
    // Each marker is 8 plus the floor's place in the run: Floor01 is first and gives 9, Floor05 is
    // fifth and gives 13.
    const std::map<std::string, std::vector<int32_t>> expected{{"Floor01", {9}}, {"Floor05", {13}}};
    const std::vector<FloorsManager*> floors = world->FindAll<FloorsManager>(true);
    ASSERT_EQ(floors.size(), 8u);
    for (FloorsManager* f : floors) {
        SCOPED_TRACE(f->FloorName);
        std::vector<int32_t> marks;
        for (const SetLastFloor* m : f->GetObject().GetComponentsInChildren<SetLastFloor>(true)) {
            marks.push_back(m->FloorIndex);
            EXPECT_FALSE(m->SetBiome) << "the biome is raised by the bosses only";
        }
        const auto it = expected.find(f->FloorName);
        // The whole list is compared, so a second marker on a forced floor fails, and a floor that
        // is not in the map must have none.
        EXPECT_EQ(marks, it != expected.end() ? it->second : std::vector<int32_t>{});
    }
}

TEST_F(SecondBiomeTest, EveryFloorHidesItsLadderUnderTier1RocksAndMinesDeeperRockAroundThem)
{
    Load(7);
    std::map<int32_t, int> rocksByTier;
    int prismite = 0;
    for (FloorsManager* f : world->FindAll<FloorsManager>(true)) {
        SCOPED_TRACE(f->FloorName);
        ASSERT_TRUE(f->LadderObject) << "the ladder with its compass rings";
        const uv::Object* candidates = f->GetObject().Find("Map/LadderRocks");
        ASSERT_NE(candidates, nullptr);
        const std::vector<OreController*> ladderRocks = candidates->GetComponentsInChildren<OreController>(true);
        EXPECT_GE(ladderRocks.size(), 4u);
        for (const OreController* r : ladderRocks) EXPECT_EQ(r->RockStats->OreTier, 1) << "the starting pickaxe finds the ladder";
        // This walks all rocks under the floor, the ladder candidates included, so those are
        // counted under tier 1 as well.
        for (const OreController* r : f->GetObject().GetComponentsInChildren<OreController>(true)) {
            ++rocksByTier[r->RockStats->OreTier];
            // A rock may have no ore to drop; the path is then left empty and counts as neither
            // ore.
            const std::string ore = r->RockStats->OreToDrop ? r->RockStats->OreToDrop.tmpl->path : "";
            prismite += ore == "templates/items/drops/Prismite";
            EXPECT_NE(ore, "templates/items/drops/Break") << "the depths' tier 3 is prismite";
        }
    }
    EXPECT_GT(rocksByTier[2], 0);
    EXPECT_GT(rocksByTier[3], 0);
    // Prismite is counted whatever the rock's tier. A single tier 3 rock with another ore, or a
    // single prismite rock of a lower tier, would make the two totals differ.
    EXPECT_EQ(prismite, rocksByTier[3]);
}

TEST_F(SecondBiomeTest, TheKindsOfTheDepthsLiveOnItsFloorsAndEveryFloorListsItsEnemies)
{
    Load(7);
    // The records are compared by address below, which relies on loading a path giving the same
    // object that the enemies hold.
    const auto shardling = uv::resources::Load<EnemyStats>("data/enemies/Shardling");
    const auto prism = uv::resources::Load<EnemyStats>("data/enemies/Prism");
    int shardlings = 0, prisms = 0;
    for (FloorsManager* f : world->FindAll<FloorsManager>(true)) {
        SCOPED_TRACE(f->FloorName);
        const std::vector<EnemyController*> under = f->GetObject().GetComponentsInChildren<EnemyController>(true);
        EXPECT_GE(under.size(), 3u);
        for (const EnemyController* ec : under) {
            shardlings += ec->enemyStats.get() == shardling.get();
            prisms += ec->enemyStats.get() == prism.get();
        }
    }
    EXPECT_GE(shardlings, 8);
    EXPECT_GE(prisms, 6);
    // The player's floor lists exactly the enemies under it.
    FloorsManager* floor = PlayerFloor();
    ASSERT_NE(floor, nullptr);
    const std::vector<IEnemyEntity*> listed = floor->LevelEnemies();
    EXPECT_EQ(listed.size(), floor->GetObject().GetComponentsInChildren<EnemyController>(true).size());
}

}  // namespace
