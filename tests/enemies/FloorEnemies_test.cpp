// Which floor's list an enemy joins: the floor it stands under, whatever floor the player is on (a
// biome runs all its floors at once); one under no floor (from the pool, out of a spawn ball) the
// player's floor; one a floor's spawner brings out of the pool, that floor alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestSupport.h"
#include "enemies/SpawnBall.h"
#include "enemies/SpawnPoint.h"
#include "enemies/SpawnerManager.h"

using uv::Vec2;

namespace {

bool Lists(const FloorsManager& floor, const EnemyController* ec)
{
    const std::vector<IEnemyEntity*> listed = floor.LevelEnemies();
    return std::find(listed.begin(), listed.end(), static_cast<const IEnemyEntity*>(ec)) != listed.end();
}

}  // namespace

/// The fixture's floor (the player's) is floor A; floor B sits beside it with a map object between
/// the floor and what stands on it, as a floor built from a map has.
class FloorEnemiesTest : public EnemyTest {
protected:
    FloorEnemiesTest()
    {
        uv::Object* root = world->CreateObject("FloorB");
        floorB = root->AddComponent<FloorsManager>();
        mapB = world->CreateObject("Map");
        mapB->SetParent(root, false);
    }

    /// A turret (it never walks away) under `parent`, or at the scene's root, with its origin at `at`.
    EnemyController* Place(uv::Object* parent, Vec2 at)
    {
        uv::SpawnOptions options;
        options.parent = parent;
        options.position = at;
        return Spawn("templates/enemies/Turret", options)->GetComponent<EnemyController>();
    }

    FloorsManager* floorA() const { return floor; }

    /// The pool makes its one enemy while the player stands on A; a spawner under `parent` (none:
    /// the scene's root) brings it out, and it starts.
    EnemyController* BringOutWithSpawner(uv::Object* parent)
    {
        EnemyPool* pool = MakePool({"Turret"}, 1);
        if (pool->enemyPool.size() != 1u) return nullptr;
        uv::Object* stored = pool->enemyPool.front().Get();
        auto* ec = stored->GetComponent<EnemyController>();
        EXPECT_TRUE(Lists(*floorA(), ec)) << "made on the player's floor";

        uv::Object* spawner = world->CreateObjectInactive("Spawner");
        if (parent != nullptr) spawner->SetParent(parent, false);
        auto* manager = spawner->AddComponent<SpawnerManager>();
        manager->SpawnTimeRange = {0.1f, 0.1f};
        uv::Object* point = world->CreateObject("Point");
        point->SetParent(spawner, false);
        point->SetPosition({19.5f, 10.5f});  // outside the player's spawn-limit area
        point->AddComponent<uv::CircleCollider>()->SetTrigger(true);
        manager->spawnPositions.emplace_back(point->AddComponent<SpawnPoint>());
        spawner->SetActive(true);
        if (!RunUntil([&] { return stored->ActiveSelf(); }, 1)) return nullptr;
        world->Destroy(spawner);  // one spawn is enough
        Frames(2);                // the enemy's first start
        return ec;
    }

    FloorsManager* floorB = nullptr;
    uv::Object* mapB = nullptr;
};

TEST_F(FloorEnemiesTest, EnemyJoinsTheFloorItStandsUnderWhicheverFloorThePlayerIsOn)
{
    EnemyController* a = Place(&floorA()->GetObject(), {16.5f, 6.5f});
    EnemyController* b = Place(mapB, {18.5f, 6.5f});
    Frames(2);
    ASSERT_EQ(PlayerFloor(), floorA());
    EXPECT_EQ(floorA()->LevelEnemies(), std::vector<IEnemyEntity*>{a});
    EXPECT_EQ(floorB->LevelEnemies(), std::vector<IEnemyEntity*>{b});

    // The player moves on; an enemy of the floor left behind still counts there.
    SetPlayerFloor(floorB);
    EnemyController* late = Place(&floorA()->GetObject(), {16.5f, 8.5f});
    Frames(2);
    EXPECT_TRUE(Lists(*floorA(), late));
    EXPECT_FALSE(Lists(*floorB, late));
    EXPECT_EQ(floorB->LevelEnemies().size(), 1u);
}

TEST_F(FloorEnemiesTest, ClosestEnemyOfAFloorIsNeverAnotherFloorsEnemy)
{
    EnemyController* a = Place(&floorA()->GetObject(), {12.5f, 6.5f});
    EnemyController* b = Place(mapB, {17.5f, 6.5f});
    Frames(2);
    const Vec2 t{18.5f, 6.5f};  // one unit from b, six from a

    EXPECT_EQ(floorA()->ClosestEnemyController(t, 10), a);
    EXPECT_TRUE(a->IsTarget());
    EXPECT_FALSE(b->IsTarget()) << "another floor's enemy keeps its mark as it was";

    // b is alive, active and in reach: only the floor tells it apart.
    EXPECT_EQ(floorB->ClosestEnemyController(t, 10), b);
    EXPECT_TRUE(b->IsTarget());
}

TEST_F(FloorEnemiesTest, EnemiesUnderNoFloorJoinThePlayersFloor)
{
    EnemyPool* pool = MakePool({"Turret"}, 2);
    ASSERT_EQ(pool->enemyPool.size(), 2u);
    EXPECT_EQ(floorA()->LevelEnemies().size(), 2u) << "made while the player is on A";
    EXPECT_TRUE(floorB->LevelEnemies().empty());

    SetPlayerFloor(floorB);
    pool->GetEnemy();
    pool->GetEnemy();
    uv::Object* made = pool->GetEnemy();  // the pool is empty: a new one
    ASSERT_NE(made, nullptr);
    const auto* madeEc = made->GetComponent<EnemyController>();
    EXPECT_TRUE(Lists(*floorB, madeEc));
    EXPECT_FALSE(Lists(*floorA(), madeEc));

    // One at the scene's root that is not the pool's (out of a spawn ball) joins on its first start.
    EnemyController* loose = Place(nullptr, {16.5f, 6.5f});
    Frames(2);
    EXPECT_TRUE(Lists(*floorB, loose));
    EXPECT_FALSE(Lists(*floorA(), loose));
    EXPECT_EQ(floorA()->LevelEnemies().size(), 2u);
}

TEST_F(FloorEnemiesTest, SpawnerOfAFloorBringsItsEnemiesOutForThatFloorAlone)
{
    EnemyController* ec = BringOutWithSpawner(&floorB->GetObject());
    ASSERT_NE(ec, nullptr);
    EXPECT_TRUE(Lists(*floorB, ec));
    EXPECT_FALSE(Lists(*floorA(), ec)) << "taken off the list of the floor it was made on";
}

TEST_F(FloorEnemiesTest, SpawnerUnderNoFloorLeavesItsEnemyOnThePlayersFloor)
{
    EnemyController* ec = BringOutWithSpawner(nullptr);
    ASSERT_NE(ec, nullptr);
    EXPECT_TRUE(Lists(*floorA(), ec));
    EXPECT_FALSE(Lists(*floorB, ec));
}

TEST_F(FloorEnemiesTest, BlobsOutOfAnEggSacsBallsCountForTheEggSacsFloor)
{
    // The pool holds two blobs made while the player stood on A; the egg sac stands under B.
    EnemyPool* pool = MakePool({"Blob"}, 2);
    ASSERT_EQ(pool->enemyPool.size(), 2u);
    const Vec2 at{10.5f, 6.5f};
    uv::SpawnOptions options;
    options.parent = mapB;
    options.position = at;
    auto* sac = Spawn("templates/enemies/EggSac", options)->GetComponent<EnemyController>();
    Frames(2);
    ASSERT_TRUE(Lists(*floorB, sac));
    sac->DamageEnemy(100);
    ASSERT_EQ(world->FindAll<SpawnBall>().size(), 4u);
    Seconds(1.5f);

    std::vector<EnemyController*> blobs;
    for (EnemyController* e : world->FindAll<EnemyController>()) {
        if (e->enemyStats->assetPath == "data/enemies/Blob") blobs.push_back(e);
    }
    ASSERT_EQ(blobs.size(), 4u) << "two from the pool, two made";
    for (EnemyController* b : blobs) {
        EXPECT_TRUE(Lists(*floorB, b)) << "the player's gun finds them on the egg sac's floor";
        EXPECT_FALSE(Lists(*floorA(), b));
    }
}

class ShippedBiomeTest : public WorldTest {};

TEST_F(ShippedBiomeTest, EveryFloorOfTheFirstBiomeListsOnlyTheEnemiesUnderIt)
{
    InputManager::IsTouch = false;
    LoadScene("Biome_1");
    Frames(2);
    const std::vector<FloorsManager*> floors = world->FindAll<FloorsManager>(true);
    ASSERT_EQ(floors.size(), 8u);
    FloorsManager* playerFloor = PlayerFloor();
    ASSERT_NE(playerFloor, nullptr);

    // The enemies of the other floors wake, as their activation areas would wake them, while the
    // player stays on the first floor.
    size_t woken = 0;
    for (FloorsManager* f : floors) {
        if (f == playerFloor) continue;
        for (EnemyController* ec : f->GetObject().GetComponentsInChildren<EnemyController>(true)) {
            ec->GetObject().SetActive(true);
            woken += ec->GetObject().ActiveInHierarchy();
        }
    }
    ASSERT_GT(woken, 0u);
    Frames(2);
    ASSERT_EQ(PlayerFloor(), playerFloor);

    for (FloorsManager* f : floors) {
        SCOPED_TRACE(f->FloorName);
        std::set<const IEnemyEntity*> under;
        for (const EnemyController* ec : f->GetObject().GetComponentsInChildren<EnemyController>(true)) under.insert(ec);
        ASSERT_FALSE(under.empty());
        const std::vector<IEnemyEntity*> listed = f->LevelEnemies();
        EXPECT_EQ(std::set<const IEnemyEntity*>(listed.begin(), listed.end()), under);
        EXPECT_EQ(listed.size(), under.size()) << "none listed twice";
    }
}
