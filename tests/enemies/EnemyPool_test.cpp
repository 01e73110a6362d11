// The enemy pool, the despawn of corpses into it and the spawner: objects made in advance, enemies of
// one kind on request, a corpse stored and reused alive, a revived enemy never despawned, and
// spawns only outside the spawn-limit area.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestSupport.h"
#include "enemies/DespawnRange.h"
#include "enemies/SpawnPoint.h"
#include "enemies/SpawnerManager.h"
#include "world/ItemObject.h"

using uv::Vec2;

namespace {
// Takes enemies through pool, play, death and reuse, then runs the spawner on top of a pool. An
// enemy leaves the pool's list when it is handed out, inactive, and the caller activates it;
// lethal damage leads through the death feedback to the DespawnRange, which ends with the object
// inactive and back on the list. Reviving an enemy has to cancel that countdown, or a living one
// would be stored. The spawner tests make their pool before the spawner wakes and never hand it
// over directly.
constexpr Vec2 kEnemyAt{14.5f, 10.5f};

// Names the kind by the path of its stats asset. The object must carry an EnemyController with
// stats, since neither is checked here.
std::string KindOf(const uv::Object* o) { return o->GetComponent<EnemyController>()->enemyStats->assetPath; }
}  // namespace

TEST_F(EnemyTest, PoolMakesItsPassesInAdvanceAndAnotherPoolRemovesItself)
{
    EnemyPool* pool = MakePool({"Chaser", "Blob", "Exploder"}, 2, "templates/enemies/SlugTrail");
    ASSERT_EQ(EnemyPool::current(), pool);
    // Three kinds in two passes make 6 enemies.
    ASSERT_EQ(pool->enemyPool.size(), 6u);
    EXPECT_EQ(pool->trailPool.size(), 2u);
    for (const auto& e : pool->enemyPool) EXPECT_FALSE(e->ActiveSelf());
    EXPECT_EQ(KindOf(pool->enemyPool[0].Get()), "data/enemies/Chaser");
    // The first pass fills slots 0 to 2 and the second starts again with Chaser at 3, so slot 4 is
    // the second Blob.
    EXPECT_EQ(KindOf(pool->enemyPool[4].Get()), "data/enemies/Blob") << "pass after pass, in list order";
    EXPECT_EQ(floor->LevelEnemies().size(), 6u) << "all on the floor's list";

    EnemyPool* second = MakePool({"Chaser"}, 3);
    EXPECT_EQ(EnemyPool::current(), pool);
    // The second pool was asked for three enemies but must make none, and the first stays current.
    // Its removal is checked only after a frame has run.
    EXPECT_TRUE(second->enemyPool.empty());
    Frames(1);
    EXPECT_TRUE(world->FindAll<EnemyPool>(true).size() == 1);
}

TEST_F(EnemyTest, PoolHandsOutAKindOnRequestWithinFiveTries)
{
    EnemyPool* pool = MakePool({"Chaser", "Blob"}, 1);
    const uv::TemplateRef blob{uv::resources::LoadTemplate("templates/enemies/Blob")};
    const uv::TemplateRef exploder{uv::resources::LoadTemplate("templates/enemies/Exploder")};

    // One pass leaves a Chaser and a Blob waiting. The match is taken off the list, while a Chaser
    // drawn on the way is returned, so one entry remains.
    uv::Object* got = pool->GetEnemy(blob);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(KindOf(got), "data/enemies/Blob");
    ASSERT_EQ(pool->enemyPool.size(), 1u);
    EXPECT_EQ(KindOf(pool->enemyPool.front().Get()), "data/enemies/Chaser") << "the miss went back";

    // Only the Chaser is left to draw, so every try misses. The request gives null instead of
    // making an Exploder, and the unchanged size shows that the Chaser was put back.
    EXPECT_EQ(pool->GetEnemy(exploder), nullptr) << "five misses";
    EXPECT_EQ(pool->enemyPool.size(), 1u);

    // An empty pool makes one of its kinds.
    pool->GetEnemy();
    // The call before took the last Chaser, so this one finds the list empty. Either of the pool's
    // two kinds may come out, hence the check that accepts both.
    uv::Object* made = pool->GetEnemy();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->ActiveSelf());
    const std::string kind = KindOf(made);
    EXPECT_TRUE(kind == "data/enemies/Chaser" || kind == "data/enemies/Blob") << kind;
}

TEST_F(EnemyTest, CorpseGoesBackToThePoolAndComesBackAlive)
{
    EnemyPool* pool = MakePool({"Chaser"}, 1);
    uv::Object* e = pool->GetEnemy();
    e->SetActive(true);
    e->SetPosition(kEnemyAt);
    auto* ec = e->GetComponent<EnemyController>();
    ec->ResetEnemy();
    Frames(2);

    // Damage equal to the remaining health is enough to kill: death comes at zero, not below it.
    ec->DamageEnemy(ec->ActHealth());
    ASSERT_TRUE(ec->isDeath());
    EXPECT_EQ(Anim(*ec), "Enemy_Muerte_0");
    EXPECT_FALSE(world->FindAll<ItemObject>().empty()) << "its drop: a coin for sure";
    // The death feedback ends, the corpse stops interacting and its despawn starts.
    DespawnRange* despawn = e->GetComponentInChildren<DespawnRange>(true);
    ASSERT_TRUE(RunUntil([&] { return despawn->Enabled(); }, 1.5f));
    EXPECT_FALSE(ec->HitBoxCollider()->Enabled());
    EXPECT_EQ(ec->EnemySprite->sortingLayer, "Foreground");
    ASSERT_TRUE(RunUntil([&] { return !e->ActiveSelf(); }, 9));
    ASSERT_EQ(pool->enemyPool.size(), 1u);
    // The same object must return, not a replacement, because the checks below go on using its
    // components.
    EXPECT_EQ(pool->enemyPool.front().Get(), e);

    ASSERT_EQ(pool->GetEnemy(), e);
    // ResetEnemy is not called this time: activation alone has to restore health, state,
    // animation, colliders and sprite layer.
    e->SetActive(true);
    Frames(2);
    EXPECT_FALSE(ec->isDeath());
    EXPECT_EQ(ec->ActHealth(), 6);
    EXPECT_EQ(ec->ActState(), ec->idleState.get()) << "alive, not lying in its death state";
    EXPECT_EQ(Anim(*ec), "Enemy_Idle_0");
    EXPECT_TRUE(ec->HitBoxCollider()->Enabled());
    EXPECT_TRUE(ec->AggroRange->GetObject().ActiveSelf());
    EXPECT_EQ(ec->EnemySprite->sortingLayer, "Character");
    EXPECT_FALSE(despawn->Enabled());

    // Alive again, it reacts to the player...
    PlacePlayer(kEnemyAt - Vec2{3, 0});
    // The player stands 3 units away, inside the Chaser's aggro range of 3.5.
    EXPECT_TRUE(RunUntil([&] { return ec->ActState() == ec->MoveState.get(); }, 0.2f));
    PlacePlayer(kPlayerAway);
    // ...and nothing sends it back to the pool.
    Seconds(10);
    // Ten seconds exceed the 9 allowed for the corpse above, so a countdown left running would
    // have stored the enemy by now.
    EXPECT_TRUE(e->ActiveSelf());
    EXPECT_TRUE(pool->enemyPool.empty());
}

TEST_F(EnemyTest, EnemyRevivedInPlaceIsNotDespawnedLater)
{
    // With no kinds and no passes the pool starts empty and serves only as a place to return to,
    // so an entry in it later could only be the revived enemy.
    EnemyPool* pool = MakePool({}, 0);
    EnemyController* ec = SpawnEnemy("Chaser", kEnemyAt);
    Frames(2);
    ec->DamageEnemy(ec->ActHealth());
    DespawnRange* despawn = ec->GetComponentInChildren<DespawnRange>(true);
    // The reset must come while the countdown is running, otherwise the test would pass without
    // cancelling anything.
    ASSERT_TRUE(RunUntil([&] { return despawn->Counting(); }, 1.5f));

    ec->ResetEnemy();  // a floor reset brings it back where it lies
    EXPECT_FALSE(despawn->Counting());
    Seconds(10);  // longer than its despawn time
    EXPECT_TRUE(ec->GetObject().ActiveSelf());
    EXPECT_FALSE(ec->isDeath());
    EXPECT_TRUE(pool->enemyPool.empty());
}

TEST_F(EnemyTest, SpawnerSpawnsOnlyAtPointsOutsideTheSpawnLimitArea)
{
    EnemyPool* pool = MakePool({"Blob"}, 0);
    // The player carries a spawn-limit area of its own (about what the camera shows): far from
    // both points here, then beside a third one.
    PlacePlayer({80, 2.5f});
    const Vec2 inside{5.5f, 2.5f}, outside{16.5f, 2.5f}, byThePlayer{72.5f, 2.5f};
    // Kept inactive until the points are filled in and have had a few frames to sense the limit
    // areas, so that no spawn happens on an unsettled canSpawn.
    uv::Object* spawner = world->CreateObjectInactive("Spawner");
    auto* manager = spawner->AddComponent<SpawnerManager>();
    // Equal ends make the random interval a fixed 0.2 s.
    manager->SpawnTimeRange = {0.2f, 0.2f};
    for (Vec2 p : {inside, outside, byThePlayer}) {
        uv::Object* point = world->CreateObject("Point");
        point->SetLayer(15);  // spawn points and limits sense only each other
        point->SetPosition(p);
        point->AddComponent<uv::CircleCollider>()->SetTrigger(true);
        // The order of adding gives the indices used below: 0 inside, 1 outside, 2 by the player.
        manager->spawnPositions.emplace_back(point->AddComponent<SpawnPoint>());
    }
    uv::SpawnOptions at;
    at.position = inside;
    Spawn("templates/world/SpawnLimit", at);
    Frames(3);
    EXPECT_FALSE(manager->spawnPositions[0]->canSpawn);
    EXPECT_TRUE(manager->spawnPositions[1]->canSpawn);
    EXPECT_FALSE(manager->spawnPositions[2]->canSpawn) << "in sight of the player";

    spawner->SetActive(true);
    Seconds(4);
    int atInside = 0, atOutside = 0;
    const auto spawned = world->FindAll<EnemyController>();
    for (EnemyController* ec : spawned) {
        const Vec2 origin = ec->GetObject().Position();  // the spawn point became its origin
        atInside += Vec2::Distance(origin, inside) < 1e-4f;
        atOutside += Vec2::Distance(origin, outside) < 1e-4f;
    }
    EXPECT_EQ(atInside, 0);
    EXPECT_GE(atOutside, 3);
    // Equality with the total also rules out the third point and any stray position, which have no
    // counter of their own.
    EXPECT_EQ(atOutside, static_cast<int>(spawned.size()));
    EXPECT_EQ(pool->enemyPool.size(), 0u);
}

TEST_F(EnemyTest, SpawnerPutToSleepByItsActivationAreaSpawnsAgainWhenWoken)
{
    MakePool({"Blob"}, 0);
    PlacePlayer({80, 2.5f});
    uv::Object* spawner = world->CreateObjectInactive("Spawner");
    auto* manager = spawner->AddComponent<SpawnerManager>();
    manager->SpawnTimeRange = {0.2f, 0.2f};
    uv::Object* point = world->CreateObject("Point");
    point->SetLayer(15);
    point->SetPosition({16.5f, 2.5f});
    point->AddComponent<uv::CircleCollider>()->SetTrigger(true);
    manager->spawnPositions.emplace_back(point->AddComponent<SpawnPoint>());
    spawner->SetActive(true);
    const auto spawnedCount = [&] { return world->FindAll<EnemyController>().size(); };
    // Waiting for a second enemy shows that the routine repeats before it is interrupted.
    ASSERT_TRUE(RunUntil([&] { return spawnedCount() >= 2; }, 1));

    spawner->SetActive(false);
    const size_t asleep = spawnedCount();
    Seconds(1);
    EXPECT_EQ(spawnedCount(), asleep) << "nothing spawns while the spawner sleeps";

    spawner->SetActive(true);
    Seconds(1);
    EXPECT_GE(spawnedCount(), asleep + 3) << "woken, it spawns every 0.2 s again";
    // One routine makes about 5 enemies in a second at 0.2 s each. A second one running beside it
    // would make about 10 and break this limit.
    EXPECT_LE(spawnedCount(), asleep + 5) << "with one routine, not two";
}
