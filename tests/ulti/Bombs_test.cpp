// Bombs: whom a blast hurts and by how much, the bomb's life, the scatter of four spawn balls
// (and their fallback in a corridor), and the pool a bomb leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/LandingPoints.h"
#include "enemies/SpawnBall.h"
#include "enemies/Trail.h"
#include "ulti/BombsDamage.h"
#include "ulti/UltiBomb.h"
#include "ulti/UltiTestSupport.h"

namespace {

/// A copy of an enemy's stats with more health, so that a blast's whole damage shows.
void GiveHealth(EnemyController& ec, int32_t health)
{
    auto stats = std::make_shared<EnemyStats>(*ec.enemyStats);
    stats->MaxHealth = health;
    ec.enemyStats = {stats};
    ec.ResetEnemy();
}

}  // namespace

class BombTest : public UltiTest {
protected:
    UltiBomb* DropBomb(const std::string& tmpl, uv::Vec2 at, UltiBomb::TargetType targets, int damage = 2)
    {
        uv::SpawnOptions options;
        options.position = at;
        options.inactive = true;
        uv::Object* o = Spawn(tmpl, options);
        auto* bomb = o->GetComponent<UltiBomb>();
        bomb->Targets = targets;
        bomb->Damage = damage;
        o->SetActive(true);
        return bomb;
    }
};

// A blast where the bomb lies hits what its tag says: enemies lose the damage a hundredfold, the
// player the damage itself.
TEST_F(BombTest, ABlastHurtsWhomItsTargetsSay)
{
    using T = UltiBomb::TargetType;
    struct Case {
        const char* name;
        T targets;
        int enemyLoss;
        int playerLoss;
    };
    const Case cases[] = {
        {"enemies: 2 takes 200 from the enemy, nothing from the player", T::Enemies, 200, 0},
        {"general: both", T::General, 200, 2},
        {"the player: only the player", T::Player, 0, 2},
        {"ores: neither", T::Ores, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uv::Vec2 at{10, 6};
        // Far enough apart that the guard never sees the player; the blast reaches both.
        EnemyController* ec = SpawnEnemy("Patroller", at + uv::Vec2{3.5f, 0});
        Frames(2);
        GiveHealth(*ec, 1000);
        PlacePlayer(at + uv::Vec2{-3.5f, 0});
        pm->CanReciveDamage = true;
        pm->ActPlayerHealth(pm->MaxPlayerHealth);
        const int health = pm->ActPlayerHealth();
        DropBomb("templates/ulti/Bomb", at, c.targets, 2)->BombRange = 4.2f;
        Seconds(1.5f);
        EXPECT_EQ(1000 - ec->ActHealth(), c.enemyLoss);
        EXPECT_EQ(health - pm->ActPlayerHealth(), c.playerLoss);
        world->Destroy(&ec->GetObject());
        PlacePlayer(kPlayerAway);
        Seconds(1.2f);
    }
}

// The bomb lives its fuse, its explosion and 0.2 s more, and takes its area with it.
TEST_F(BombTest, TheBombGoesAFifthOfASecondAfterItsExplosionWithItsArea)
{
    UltiBomb* bomb = DropBomb("templates/ulti/Bomb", {10, 6}, UltiBomb::TargetType::Enemies);
    const uv::ObjectRef object = &bomb->GetObject();
    const float explosion = bomb->ExplodeFeedback->TotalDuration();
    Seconds(bomb->preTime + 0.05f);
    ASSERT_TRUE(object);
    const uv::ObjectRef area = bomb->Areas;
    ASSERT_TRUE(area);
    EXPECT_EQ(area->Tag(), "Bomb/Enemy");
    EXPECT_FLOAT_EQ(area->GetComponent<uv::CircleCollider>()->Radius(), bomb->BombRange);
    EXPECT_EQ(area->GetComponent<BombsDamage>()->Damage, 2);
    Seconds(explosion + 0.1f);
    EXPECT_TRUE(object) << "still there before the last 0.2 s";
    Seconds(0.15f);
    EXPECT_FALSE(object);
    EXPECT_FALSE(area);
}

// A scattering bomb throws four balls from where it lies, each to a walkable point of its own
// quarter; where no walkable point can be found (off the floor, a corridor with walls about), the
// balls drop on the bomb's own spot.
TEST_F(BombTest, FourBallsLandOnWalkableGroundOrOnTheBombsSpot)
{
    struct Case {
        const char* name;
        uv::Vec2 at;
        bool open;
    };
    const Case cases[] = {{"open floor", {10, 6}, true}, {"nothing walkable around", {40, 40}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UltiBomb* bomb = DropBomb("templates/ulti/BombRain", c.at, UltiBomb::TargetType::Enemies);
        Seconds(bomb->preTime + 0.02f);
        const std::vector<SpawnBall*> balls = world->FindAll<SpawnBall>();
        ASSERT_EQ(balls.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(balls[k]->EndPos(), bomb->SpawnPos[k]);
            const bool onSpot = (bomb->SpawnPos[k] - c.at).Length() < 1e-4f;
            EXPECT_EQ(onSpot, !c.open) << k;
            if (c.open) {
                EXPECT_TRUE(OnWalkableGround(bomb->SpawnPos[k])) << k;
            }
        }
        Seconds(3);
        EXPECT_TRUE(world->FindAll<SpawnBall>(true).empty()) << "the balls land and go";
        for (UltiBomb* b : world->FindAll<UltiBomb>(true)) world->Destroy(&b->GetObject());
        Frames(1);
    }
}

// A bomb's pool hurts enemies and is the bomb's own: when it has shrunk it goes, and a trail enemy
// later lays a piece of the trail pool with its own tag, which hurts the player.
TEST_F(BombTest, ABombsPoolIsNeverLaidAgainByATrailEnemy)
{
    EnemyPool* pool = MakePool({}, 1, "templates/enemies/SlugTrail");
    const size_t stored = pool->trailPool.size();
    DropBomb("templates/ulti/AcidBomb", {10, 6}, UltiBomb::TargetType::Enemies);
    Seconds(0.6f);
    std::vector<Trail*> pieces;
    for (Trail* t : world->FindAll<Trail>()) {
        if (!t->ReturnToPool) pieces.push_back(t);
    }
    ASSERT_EQ(pieces.size(), 1u);
    const uv::ObjectRef piece = &pieces[0]->GetObject();
    EXPECT_EQ(piece->Tag(), "Trail/Player");
    Seconds(4);
    EXPECT_FALSE(piece) << "gone at the end of its life";
    EXPECT_EQ(pool->trailPool.size(), stored) << "nothing of the bomb's joined the trail pool";
    uv::Object* body = world->CreateObject("SlugBody");
    body->SetPosition({12, 6});
    EnemyPool::LayTrail(body);
    Frames(1);
    uv::Object* laid = nullptr;
    for (Trail* t : world->FindAll<Trail>()) laid = &t->GetObject();
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid->Tag(), "Trail/Enemy");
}
