// The attacks: the charge's impulse, layer switch and return to movement; one bullet per shooting
// cycle; the burst's landing points (open floor, next to walls, off the floor); the explosion, both
// as an attack and as the death of an exploder killed early; trail laying.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <vector>

#include "EnemyTestSupport.h"
#include "enemies/EnemyCharge.h"
#include "enemies/EnemySpawn.h"
#include "enemies/SpawnBall.h"
#include "enemies/Trail.h"
#include "player/BulletObject.h"
#include "player/BulletsPool.h"

using uv::Vec2;

namespace {
constexpr Vec2 kEnemyAt{14.5f, 10.5f};

bool OnWalkTile(Vec2 p)
{
    const uv::Tilemap* map = LevelTiles::current()->ExistTileInPosition(p.x, p.y);
    return map != nullptr && map->GetObject().CompareTag("Tiles/Walk");
}
}  // namespace

TEST_F(EnemyTest, ChargeWindsUpDashesOnTheDashLayerAndReturnsToMovement)
{
    EnemyController* ec = SpawnEnemy("Chaser", kEnemyAt);  // 7 force, 0.7 + 0.36 + 1.0 s
    Frames(2);
    const Vec2 size = ec->HitBoxCollider()->Size();
    uv::Object& hitBox = HitBox(*ec);
    uv::Object& chargeArea = *ec->ImpactDamage->EnemyDashCollider;

    PlacePlayer(kEnemyAt - Vec2{3, 0});  // aggroed first, then inside the attack range on its left
    ASSERT_TRUE(RunUntil([&] { return ec->ActState() == ec->MoveState.get(); }, 0.2f));
    PlacePlayer(Body(*ec) - Vec2{1.2f, 0});
    ASSERT_TRUE(RunUntil([&] { return ec->ActState() == ec->AttackState.get(); }, 0.2f));
    PlacePlayer(Body(*ec) - Vec2{4.0f, 0});  // out of the way, still aggroed: the charge keeps its aim
    EXPECT_EQ(Anim(*ec), "Enemy_Attack_0");
    EXPECT_NEAR(ec->HitBoxCollider()->Size().x, size.x + 0.1f, 1e-5f) << "the hit box grows while charging";
    EXPECT_EQ(hitBox.Layer(), LayerOf(GameLayers::Enemies));
    EXPECT_FALSE(chargeArea.ActiveSelf());

    // The impulse after the wind-up, towards where the player stood.
    ASSERT_TRUE(RunUntil([&] { return hitBox.Layer() == LayerOf(GameLayers::EnemiesDash); }, 0.8f));
    EXPECT_TRUE(chargeArea.ActiveSelf());
    const Vec2 v = ec->rb->Velocity();
    EXPECT_NEAR(v.x, -7.0f, 0.5f) << "ChargeForce / mass";
    EXPECT_NEAR(v.y, 0.0f, 0.5f);

    ASSERT_TRUE(RunUntil([&] { return hitBox.Layer() == LayerOf(GameLayers::Enemies); }, 0.5f));
    EXPECT_FALSE(chargeArea.ActiveSelf());
    EXPECT_NEAR(ec->rb->Velocity().Length(), 0.0f, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return ec->ActState() == ec->MoveState.get(); }, 1.2f));
    EXPECT_NEAR(ec->HitBoxCollider()->Size().x, size.x, 1e-5f) << "and shrinks back";
}

TEST_F(EnemyTest, ChargeEnteredAgainWhileRunningNeverShrinksTheHitBoxBelowItsSize)
{
    EnemyController* ec = SpawnEnemy("Chaser", kEnemyAt);
    Frames(2);
    const Vec2 size = ec->HitBoxCollider()->Size();
    ec->GoToAttack();
    ec->GoToReset();   // lost the player during the wind-up: the charge goes on
    ec->GoToAttack();  // back in range before it ended: no second charge
    ec->GoToReset();
    EXPECT_NEAR(ec->HitBoxCollider()->Size().x, size.x, 1e-5f);
    Seconds(1.5f);
    EXPECT_NEAR(ec->HitBoxCollider()->Size().x, size.x, 1e-5f);
}

TEST_F(EnemyTest, ShooterFiresOneBulletPerAttackCycleAndNoneOnceDead)
{
    EnemyController* ec = SpawnEnemy("Turret", kEnemyAt);  // 0.3 + 0.8 + 0.9 s per shot
    Frames(2);
    PlacePlayer(kEnemyAt - Vec2{3, 0});
    std::vector<uv::ObjectRef> bullets;
    for (const auto& b : BulletsPool::current()->BulletPool) bullets.push_back(b);
    std::vector<uv::ObjectId> flying;
    int shots = 0;
    auto watch = [&](float seconds) {
        RunUntil(
            [&] {
                for (auto& b : bullets) {
                    if (!b) continue;
                    const bool active = b->ActiveSelf() && b->CompareTag("Enemy/Bullet");
                    if (active && std::find(flying.begin(), flying.end(), b.Id()) == flying.end()) {
                        flying.push_back(b.Id());
                        ++shots;
                        EXPECT_NEAR(std::fabs(b->Rotation()), 180.0f, 2.0f) << "aimed at the player";
                        EXPECT_EQ(b->GetComponent<BulletObject>()->stats->Name, "Bullet_TurretShot");
                    }
                    if (!active) std::erase(flying, b.Id());
                }
                return false;
            },
            seconds);
    };
    watch(5.0f);  // shots near 0.3, 2.3 and 4.3 s
    EXPECT_EQ(shots, 3);

    ec->DamageEnemy(ec->ActHealth());
    ASSERT_TRUE(ec->isDeath());
    const int before = shots;
    watch(3.0f);
    EXPECT_EQ(shots, before);
}

TEST_F(EnemyTest, LandingPointsLieInTheirQuartersOnTheFloorOrOnTheEnemy)
{
    Frames(1);  // the level tiles list the walk layer on their start
    EnemySpawn burst;
    burst.SpawnRange = {2, 2};
    burst.MinDistance = 0.5f;

    // Open floor: every point in its quarter, on a walk tile.
    const Vec2 p{10.5f, 6.5f};
    for (int round = 0; round < 20; ++round) {
        burst.ChooseLandingPoints(p);
        const auto& s = burst.SpawnPos;
        EXPECT_TRUE(s[0].x >= p.x + 0.5f && s[0].x <= p.x + 2.5f && s[0].y >= p.y + 0.5f && s[0].y <= p.y + 2.5f);
        EXPECT_TRUE(s[1].x >= p.x - 2.5f && s[1].x <= p.x - 0.5f && s[1].y >= p.y + 0.5f && s[1].y <= p.y + 2.5f);
        EXPECT_TRUE(s[2].x >= p.x + 0.5f && s[2].x <= p.x + 2.5f && s[2].y >= p.y - 1.5f && s[2].y <= p.y - 0.5f);
        EXPECT_TRUE(s[3].x >= p.x - 2.5f && s[3].x <= p.x - 0.5f && s[3].y >= p.y - 2.5f && s[3].y <= p.y - 0.5f);
        for (const Vec2& q : s) EXPECT_TRUE(OnWalkTile(q));
    }

    struct Case {
        const char* where;
        Vec2 p;
        bool pOnFloor;
    };
    // In the bottom-left corner only the upper right quarter has floor; off the floor even the
    // enemy's own spot is no ground, and the search still ends there.
    for (const Case& c : {Case{"corner", {1.5f, 1.5f}, true}, Case{"off the floor", {0.5f, 0.5f}, false}}) {
        SCOPED_TRACE(c.where);
        ASSERT_EQ(OnWalkTile(c.p), c.pOnFloor);
        burst.ChooseLandingPoints(c.p);
        EXPECT_TRUE(OnWalkTile(burst.SpawnPos[0]));
        for (int k = 1; k < 4; ++k) EXPECT_EQ(burst.SpawnPos[static_cast<size_t>(k)], c.p) << k;
    }
}

TEST_F(EnemyTest, BurstThrowsFourBallsThatLandAsNewEnemies)
{
    const Vec2 at{10.5f, 6.5f};
    EnemyController* sac = SpawnEnemy("EggSac", at);
    Frames(2);
    PlacePlayer(at - Vec2{1.5f, 0});  // inside its attack range
    ASSERT_TRUE(RunUntil([&] { return sac->isDeath(); }, 0.2f));
    EXPECT_TRUE(sac->wasKamikaze);
    EXPECT_EQ(sac->ActState(), sac->enemyDeath.get());
    auto balls = world->FindAll<SpawnBall>();
    ASSERT_EQ(balls.size(), 4u);
    std::vector<Vec2> ends;
    for (SpawnBall* b : balls) ends.push_back(b->EndPos());

    Seconds(1.5f);  // 0.8 s of flight, then the landing animation removes the ball
    EXPECT_TRUE(world->FindAll<SpawnBall>().empty());
    std::vector<EnemyController*> blobs;
    for (EnemyController* e : world->FindAll<EnemyController>()) {
        if (e->enemyStats->assetPath == "data/enemies/Blob") blobs.push_back(e);
    }
    ASSERT_EQ(blobs.size(), 4u);
    for (EnemyController* b : blobs) {
        EXPECT_FALSE(b->isDeath());
        EXPECT_TRUE(OnWalkTile(b->GetObject().Position()));
        bool atALandingPoint = false;
        for (const Vec2& e : ends) atALandingPoint |= Vec2::Distance(e, b->GetObject().Position()) < 1e-4f;
        EXPECT_TRUE(atALandingPoint) << "its origin is where its ball landed";
    }
}

TEST_F(EnemyTest, SpawnerBurstsInsteadOfDyingAndOnlyOncePerLife)
{
    const Vec2 at{10.5f, 6.5f};
    EnemyController* sac = SpawnEnemy("EggSac", at);
    Frames(2);
    sac->DamageEnemy(100);
    EXPECT_TRUE(sac->isDeath());
    EXPECT_EQ(world->FindAll<SpawnBall>().size(), 4u);

    // Revived, it bursts again: the burst belongs to one life.
    Seconds(2.0f);
    sac->ResetEnemy();
    EXPECT_FALSE(sac->wasKamikaze);
    EXPECT_EQ(sac->ActState(), sac->idleState.get());
    sac->DamageEnemy(100);
    EXPECT_EQ(world->FindAll<SpawnBall>().size(), 4u);
}

TEST_F(EnemyTest, ExploderExplodesAsAnAttackAndWhenKilledEarly)
{
    struct Case {
        const char* how;
        bool killed;
    };
    float x = 8.5f;
    for (const Case& c : {Case{"reaching the player", false}, Case{"killed before it got there", true}}) {
        SCOPED_TRACE(c.how);
        pm->ActPlayerHealth(10);
        PlacePlayer(kPlayerAway);
        EnemyController* ec = SpawnEnemy("Exploder", {x, 10.5f});  // 2 damage, 3 wide, 0.9 + 0.26 s
        x += 6;
        Seconds(1.2f);  // the player's invincibility from the last case is over
        if (c.killed) {
            ec->DamageEnemy(ec->ActHealth());
            EXPECT_TRUE(ec->isDeath());
        } else {
            PlacePlayer(Body(*ec) - Vec2{1.0f, 0});
            ASSERT_TRUE(RunUntil([&] { return ec->ActState() == ec->AttackState.get(); }, 0.2f));
        }
        EXPECT_EQ(Anim(*ec), "Enemy_Explode_0");
        EXPECT_EQ(ec->ImpactDamage->ImpactDamage, 2);
        EXPECT_TRUE(ec->wasKamikaze);

        ASSERT_TRUE(RunUntil([&] { return ec->HitBoxCollider()->IsTrigger(); }, 1.0f));
        EXPECT_EQ(ec->HitBoxCollider()->Size(), (Vec2{3, 1})) << "the blast";
        if (c.killed) PlacePlayer(Body(*ec) + Vec2{1.2f, 0});  // inside the blast only
        ASSERT_TRUE(RunUntil([&] { return !ec->HitBoxCollider()->Enabled(); }, 0.5f));
        EXPECT_EQ(pm->ActPlayerHealth(), 8) << "the blast cost the player 2";
        EXPECT_TRUE(ec->isDeath());
        EXPECT_FALSE(ec->rb->Simulated());
        EXPECT_FALSE(ec->AggroRange->GetObject().ActiveSelf());
        EXPECT_FALSE(ec->EnemyCanvas->ActiveSelf());

        // Brought back (a floor reset or the pool), it is an exploder as its template made it.
        Seconds(1.0f);
        ec->ResetEnemy();
        EXPECT_FALSE(ec->wasKamikaze);
        EXPECT_EQ(ec->ImpactDamage->ImpactDamage, 1);
        EXPECT_EQ(ec->HitBoxCollider()->Size(), (Vec2{0.7f, 0.7f}));
        EXPECT_FALSE(ec->HitBoxCollider()->IsTrigger());
        EXPECT_TRUE(ec->HitBoxCollider()->Enabled());
        EXPECT_TRUE(ec->rb->Simulated());
        EXPECT_EQ(ec->ActState(), ec->idleState.get());
    }
}

TEST_F(EnemyTest, TrailLayerLaysPiecesWhileChasingAndWalkingHomeButNotIdle)
{
    EnemyPool* pool = MakePool({}, 0, "templates/enemies/SlugTrail");
    EnemyController* ec = SpawnEnemy("Slug", kEnemyAt);  // a piece every 0.4 s
    Frames(2);
    auto active = [&] { return world->FindAll<Trail>().size(); };
    Seconds(1.0f);
    EXPECT_EQ(active(), 0u) << "idle: no trail";

    PlacePlayer(kEnemyAt - Vec2{3, 0});
    ASSERT_TRUE(RunUntil([&] { return ec->ActState() == ec->MoveState.get(); }, 0.2f));
    EXPECT_EQ(active(), 1u) << "the first piece at once";
    Seconds(0.5f);
    EXPECT_EQ(active(), 2u);
    PlacePlayer(kPlayerAway);
    ASSERT_TRUE(RunUntil([&] { return ec->ActState() == ec->ResetState.get(); }, 0.2f));
    const size_t walkingHome = active();
    Seconds(0.5f);
    EXPECT_GT(active(), walkingHome) << "laying on the way home";

    // Pieces shrink, stop hurting below their least size and go back to the pool.
    ASSERT_TRUE(RunUntil([&] { return ec->ActState() == ec->idleState.get(); }, 5));
    Trail* piece = world->FindAll<Trail>().back();
    uv::CapsuleCollider* area = piece->GetComponent<uv::CapsuleCollider>();
    ASSERT_TRUE(RunUntil([&] { return !area->Enabled(); }, 3));
    EXPECT_LT(piece->GetObject().LocalScale().x, 0.35f);
    Seconds(3.0f);
    EXPECT_EQ(active(), 0u);
    EXPECT_GE(pool->trailPool.size(), 3u);
}
