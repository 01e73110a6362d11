// The arena: the ball throwers of the spawn attack, and the boss scene as shipped, won and lost.
#include "boss/BSOEnemyPoolLimit.h"
#include "boss/BossLevelManager.h"
#include "boss/BossTestSupport.h"
#include "boss/DeathAction.h"
#include "enemies/SpawnBall.h"
#include "items/Weapon.h"
#include "player/PlayerAtckArea.h"
#include "progress/LevelsProgressManager.h"
#include "world/BiomeManager.h"
#include "world/ChestController.h"
#include "world/PlayerFloor.h"

namespace {

using BossArena = BossTest;

/// The area (0 to 3: above right, above left, below right, below left) `p` lies in around `c`.
int AreaOf(uv::Vec2 p, uv::Vec2 c)
{
    // Both comparisons are strict, so a point level with the centre counts as left or below.
    // Around {10.5, 6.5}, the point {12, 5} is right and not above, which gives area 2.
    const bool right = p.x > c.x, above = p.y > c.y;
    return above ? (right ? 0 : 1) : (right ? 2 : 3);
}

TEST_F(BossArena, ThrowersThrowFourBallsAPassOneIntoEachAreaAndThePoolLimitCounts)
{
    struct Case {
        const char* name;
        bool limited;
        int pool;
        std::vector<int> perArea;
    };
    // Two balls to spawn mean two passes over the four areas, eight balls in all. A pool of 3 runs
    // out in the first pass after areas 0, 1 and 2, so area 3 stays empty, which also fixes the
    // order of the areas.
    const Case cases[] = {
        {"two passes", false, 0, {2, 2, 2, 2}},
        {"limited by a pool of 3", true, 3, {1, 1, 1, 0}},
        {"limited by an empty pool", true, 0, {0, 0, 0, 0}},
    };
    const uv::Vec2 at{10.5f, 6.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Balls and pools left by the previous case would spoil the counts and the limit. Inactive
        // ones are included, and the frame afterwards lets the removal take effect before the next
        // thrower is built.
        for (SpawnBall* b : world->FindAll<SpawnBall>(true)) world->Destroy(&b->GetObject());
        for (EnemyPool* p : world->FindAll<EnemyPool>(true)) world->Destroy(&p->GetObject());
        Frames(1);
        if (c.limited) MakePool({"Blob"}, c.pool);
        // The thrower is created inactive so that its template, count and distances are set before
        // activation lets it throw.
        uv::Object* o = world->CreateObjectInactive("Thrower");
        o->SetPosition(at);
        BossSpawnObject* thrower = c.limited ? o->AddComponent<BSOEnemyPoolLimit>() : o->AddComponent<BossSpawnObject>();
        thrower->BallSpawn = uv::TemplateRef{uv::resources::LoadTemplate("templates/enemies/SpawnBall")};
        thrower->BallsToSpawn = 2;
        thrower->MinDistance = 1;
        thrower->SpawnRange = {2, 2};
        o->SetActive(true);
        Frames(1);
        std::vector<int> perArea(4, 0);
        for (SpawnBall* b : world->FindAll<SpawnBall>(true)) {
            const uv::Vec2 end = b->EndPos();
            EXPECT_GE(std::abs(end.x - at.x), 1.0f - 1e-4f);
            // The farthest offset is the minimum distance of 1 plus the range of 2, hence 3; the
            // small margin absorbs float rounding.
            EXPECT_LE(std::abs(end.x - at.x), 3.0f + 1e-4f);
            ++perArea[static_cast<size_t>(AreaOf(end, at))];
        }
        EXPECT_EQ(perArea, c.perArea);
        world->Destroy(o);
    }
}

/// The shipped boss scene, entered directly.
class BossScene : public WorldTest {
protected:
    void SetUp() override
    {
        LoadScene("Biome_Boss_1");
        Frames(3);
        boss = world->FindAll<BossController>().front();
        pm = PlayerManager::current();
        ASSERT_NE(pm, nullptr);
    }
    /// Walks the player over the start line by moving it there.
    void CrossTheStartLine() { pm->GetObject().SetPosition({15.5f, 9.0f}); }

    BossController* boss = nullptr;
    PlayerManager* pm = nullptr;
};

TEST_F(BossScene, ThePlayerWinsTheLootTheBiomeAndTheWayBack)
{
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(PlayerFloor()->FloorName, "Arena");
    EXPECT_FALSE(boss->Started());
    EXPECT_FALSE(boss->BossCanvas->ActiveSelf());
    auto* death = dynamic_cast<DeathAction*>(boss->BossDeath.Get());
    ASSERT_NE(death, nullptr);
    uv::Object* lift = death->NextBiomeLadder.Get();
    ASSERT_NE(lift, nullptr);
    EXPECT_FALSE(lift->ActiveSelf());
    CrossTheStartLine();
    Frames(3);
    EXPECT_TRUE(boss->Started());
    EXPECT_TRUE(boss->BossCanvas->ActiveSelf());
    pm->GetObject().SetPosition({3.5f, 3.0f});  // out of harm's way, by the lift's spot
    Seconds(2.0f);
    // One hit of the full base health kills the boss. The death flag and the hidden bar are
    // checked with no frame in between, so both must change inside this call.
    boss->CheckDamage(boss->BHC->BaseHealth);
    ASSERT_TRUE(boss->isDeath());
    EXPECT_FALSE(boss->BossCanvas->ActiveSelf());
    // Read before the floor mark has had time to reach the player. The later check takes the
    // larger of this value and 1, because the mark may raise LastBiome but must not lower it.
    const int lastBiome = LevelsProgressManager::current()->LastBiome;
    Seconds(2.5f);
    EXPECT_EQ(world->FindAll<ChestController>().size(), 1u) << "the loot chest";
    EXPECT_TRUE(lift->ActiveSelf()) << "the way back";
    EXPECT_EQ(LevelsProgressManager::current()->LastBiome, std::max(lastBiome, 1)) << "the floor mark, reaching the player";
}

TEST_F(BossScene, TheWardenTakesTheSwordsSwings)
{
    auto sword = uv::resources::Load<Weapon>("data/items/weapons/melee/RustySword");
    // The swing is assembled by hand from the tag, layer, trigger collider and weapon of a
    // player's attack. It stays inactive until the weapon is set, so no contact can happen without
    // one.
    uv::Object* swing = world->CreateObjectInactive("Swing");
    swing->SetTag("Player/AtckArea");
    swing->SetLayer(17);
    swing->SetPosition({15.5f, 9.0f});
    swing->AddComponent<uv::Rigidbody>()->SetType(uv::BodyType::Kinematic);
    swing->AddComponent<uv::BoxCollider>()->SetTrigger(true);
    swing->AddComponent<PlayerAtckArea>()->weapon = {sword};
    swing->SetActive(true);
    Frames(2);
    const int before = boss->BHC->GetActHealth();
    // The swing is moved onto the boss only after the health has been read, so the contact falls
    // inside the measured frames. Three frames of overlap must cost exactly one weapon damage, not
    // one per frame.
    swing->SetPosition(boss->EnemyObject()->Position() + uv::Vec2{0, -0.8f});
    Frames(3);
    EXPECT_EQ(boss->BHC->GetActHealth(), before - sword->WeaponDamage);
}

TEST_F(BossScene, ThePlayersDeathHidesTheBossBar)
{
    CrossTheStartLine();
    Frames(3);
    ASSERT_TRUE(boss->BossCanvas->ActiveSelf());
    // The damage is far more than needed, so the player dies from this one call whatever the
    // current health.
    pm->ApplyDamage(1000);
    Seconds(0.5f);
    EXPECT_TRUE(pm->IsDeath);
    // The bar goes with the death screen, three seconds on.
    Seconds(3.0f);
    EXPECT_FALSE(boss->BossCanvas->ActiveSelf());
}

}  // namespace

namespace {

using BiomeToBoss = WorldTest;

TEST_F(BiomeToBoss, TheFirstBiomesLastLadderLeadsToItsBoss)
{
    LoadScene("Biome_1");
    Frames(1);
    BiomeManager* biome = BiomeManager::current();
    ASSERT_NE(biome, nullptr);
    ASSERT_NE(biome->changeScene.Get(), nullptr);
    // Only the configured target is checked here; the ladder is not used and no scene change runs.
    EXPECT_EQ(biome->changeScene->Scene, ScenesIndex::Biome_Boss_1);
    EXPECT_TRUE(biome->BottomMessage.empty()) << "the base's message comes after the boss";
}

}  // namespace
