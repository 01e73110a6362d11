// What hurts an enemy and how much: the hit box's intake by tag, one hit per contact, trail hits at
// most every 0.5 s, a hit that wakes an idle enemy from outside its range, and the health bar.
// Bullets are strikers with their flight switched off: only the damage they carry is read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EnemyTestSupport.h"
#include "enemies/EnemyHealthBar.h"
#include "enemies/Trail.h"
#include "items/MeleeWeapon.h"
#include "items/Pickaxe.h"
#include "platform/ui/ui.h"
#include "player/BulletObject.h"
#include "player/PlayerAtckArea.h"

using uv::Vec2;

namespace {
constexpr Vec2 kEnemyAt{14.5f, 6.5f};
}

TEST_F(EnemyTest, HitBoxTakesEachKindOfHitByItsTag)
{
    auto sword = uv::resources::Load<Weapon>("data/items/weapons/melee/RustySword");      // 3, dash +2
    auto pickaxe = uv::resources::Load<Weapon>("data/items/pickaxes/StonePickaxe");       // 2
    auto bullet = uv::resources::Load<BulletStats>("data/items/bullets/PistolBullet");    // 2
    pc->ChangePlayerWeapon(uv::AssetRef<Weapon>{sword});
    pc->ActToolType = AttackType::Melee;
    ASSERT_EQ(pc->GetActTool(), sword.get());

    struct Case {
        const char* tag;
        int expected;
    };
    const Case cases[] = {
        {"Player/AtckArea", 3},     {"Player/MinningArea", 2}, {"Player/DashAtckArea", 5},
        {"Player/DashMinningArea", 5}, {"Player/Bullet", 4},   {"Bomb/Enemy", 100},
        {"Bomb/General", 200},
    };
    float y = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EnemyController* ec = SpawnEnemy("Patroller", {17.5f, y});  // 15 health
        y += 1.5f;
        Frames(2);
        uv::Object* striker = MakeStriker(c.tag, Body(*ec) + Vec2{0, 5});
        const std::string tag = c.tag;
        if (tag == "Player/AtckArea") striker->AddComponent<PlayerAtckArea>()->weapon = {sword};
        if (tag == "Player/MinningArea") striker->AddComponent<PlayerAtckArea>()->weapon = {pickaxe};
        if (tag == "Player/Bullet") {
            // Only its damage is read here: switched off, it does not fly or stop.
            auto* b = striker->AddComponent<BulletObject>();
            b->stats = {bullet};
            b->ExtraDamageModifier = 2;
            b->SetEnabled(false);
        }
        if (tag == "Bomb/Enemy") striker->AddComponent<TestBombArea>()->Damage = 1;
        if (tag == "Bomb/General") striker->AddComponent<TestBombArea>()->Damage = 2;
        striker->SetActive(true);
        Frames(2);
        EXPECT_EQ(ec->ActHealth(), 15);
        striker->SetPosition(Body(*ec));
        Frames(3);
        EXPECT_EQ(15 - ec->ActHealth(), c.expected);
        world->Destroy(striker);
        Frames(1);
    }
}

TEST_F(EnemyTest, OneHitPerContactUntilTheHittingColliderLeaves)
{
    auto sword = uv::resources::Load<Weapon>("data/items/weapons/melee/RustySword");
    EnemyController* ec = SpawnEnemy("Patroller", kEnemyAt);
    Frames(2);
    uv::Object* a = MakeStriker("Player/AtckArea", kEnemyAt + Vec2{0, 3});
    uv::Object* b = MakeStriker("Player/AtckArea", kEnemyAt + Vec2{0, -3});
    a->AddComponent<PlayerAtckArea>()->weapon = {sword};
    b->AddComponent<PlayerAtckArea>()->weapon = {sword};
    a->SetActive(true);
    b->SetActive(true);
    Frames(2);

    a->SetPosition(kEnemyAt);
    Seconds(0.2f);
    EXPECT_EQ(ec->ActHealth(), 12) << "staying inside hits once";
    b->SetPosition(kEnemyAt);
    Seconds(0.1f);
    EXPECT_EQ(ec->ActHealth(), 12) << "no second hit while the first collider is inside";

    a->SetPosition(kEnemyAt + Vec2{0, 3});
    Seconds(0.1f);
    EXPECT_FALSE(ec->ImpactDamage->wasHit);
    EXPECT_EQ(ec->ActHealth(), 12) << "the one still inside entered during the contact";
    a->SetPosition(kEnemyAt);
    Seconds(0.1f);
    EXPECT_EQ(ec->ActHealth(), 9) << "a new contact hits again";
}

TEST_F(EnemyTest, TrailStandingOnAnEnemyHurtsTenfoldAtMostEveryHalfSecond)
{
    uv::SpawnOptions hidden;
    hidden.inactive = true;
    hidden.position = kEnemyAt;
    uv::Object* o = Spawn("templates/enemies/Patroller", hidden);
    auto* ec = o->GetComponent<EnemyController>();
    auto stats = std::make_shared<EnemyStats>(*ec->enemyStats);
    stats->MaxHealth = 100;
    ec->enemyStats.asset = stats;
    o->SetActive(true);
    Frames(2);

    uv::Object* piece = Spawn("templates/enemies/SlugTrail", hidden);
    piece->SetTag("Trail/Player");  // the player's trail: it hurts enemies
    piece->GetComponent<Trail>()->DespawnTime = 5;
    piece->SetActive(true);
    Frames(3);
    EXPECT_EQ(ec->ActHealth(), 90);
    Seconds(0.35f);
    EXPECT_EQ(ec->ActHealth(), 90) << "the gate is shut for 0.5 s";
    Seconds(0.85f);  // 1.2 s in all: hits at 0, 0.5 and 1.0 s
    EXPECT_EQ(ec->ActHealth(), 70);

    // A trail of the enemies' own never hurts them.
    piece->SetTag("Trail/Enemy");
    Seconds(1.0f);
    EXPECT_EQ(ec->ActHealth(), 70);

    // Stored while the gate is shut, the enemy comes back with it open.
    ec->TrailDamage(1);
    ASSERT_FALSE(ec->canTrailDamage);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(ec->canTrailDamage);
}

TEST_F(EnemyTest, HitFromOutsideTheAggroRangeWakesAnIdleEnemy)
{
    EnemyController* ec = SpawnEnemy("Chaser", kEnemyAt);  // aggro range 3.5, 6 health
    PlacePlayer(kEnemyAt - Vec2{6, 0});
    Frames(5);
    ASSERT_EQ(ec->ActState(), ec->idleState.get());

    uv::Object* shot = MakeStriker("Player/Bullet", kEnemyAt + Vec2{0, 3});
    auto* b = shot->AddComponent<BulletObject>();
    b->stats = {uv::resources::Load<BulletStats>("data/items/bullets/PistolBullet")};
    b->SetEnabled(false);
    shot->SetActive(true);
    Frames(2);
    shot->SetPosition(kEnemyAt);
    ASSERT_TRUE(RunUntil([&] { return ec->ActHealth() < 6; }, 0.2f));
    EXPECT_EQ(ec->ActHealth(), 4);
    EXPECT_EQ(ec->ActState(), ec->MoveState.get()) << "the hit woke it: it chases";
    Seconds(0.3f);
    EXPECT_LT(Body(*ec).x, kEnemyAt.x - 0.2f);

    // In its reset behaviour a hit only hurts.
    ec->GoToReset();
    ec->DamageEnemy(1);
    EXPECT_EQ(ec->ActState(), ec->ResetState.get());
    EXPECT_EQ(ec->ActHealth(), 3);
}

TEST_F(EnemyTest, HurtFlashesWhiteAndTheDelayBarDrainsAfterAPause)
{
    EnemyController* ec = SpawnEnemy("Patroller", kEnemyAt);  // 15 health
    Frames(2);
    EnemyHealthBar& bar = *ec->enemyHealthBar;  // pause 0.4 s, then 0.04 every 0.04 s
    uv::Image& health = *bar.HealthBar;
    uv::Image& delay = *bar.DelayHealthBar;

    ec->DamageEnemy(6);  // to 9 / 15 = 0.6
    EXPECT_NEAR(health.fillAmount, 0.6f, 1e-5f);
    EXPECT_EQ(delay.fillAmount, 1.0f);
    EXPECT_EQ(ec->EnemySprite->material, uv::Material::White);
    Seconds(0.35f);
    EXPECT_EQ(delay.fillAmount, 1.0f) << "still paused";
    Seconds(0.2f);
    EXPECT_LT(delay.fillAmount, 1.0f);
    EXPECT_GT(delay.fillAmount, 0.6f);
    Seconds(0.5f);
    EXPECT_NEAR(delay.fillAmount, 0.6f, 1e-5f) << "caught up with the health bar";
    EXPECT_EQ(ec->EnemySprite->material, uv::Material::Normal) << "four flashes in 0.8 s";

    // Two hurts in quick succession: two drains run side by side, about twice as fast.
    ec->ResetEnemy();
    ec->EnemyHealthBar->SetActive(true);
    bar.UpdateBar(0.2f);
    Seconds(0.02f);
    bar.UpdateBar(0.2f);
    Seconds(0.68f);  // one drain alone would stand near 0.68 now
    EXPECT_LT(delay.fillAmount, 0.55f);
    EXPECT_GE(delay.fillAmount, 0.2f);
    Seconds(1.0f);
    EXPECT_NEAR(delay.fillAmount, 0.2f, 1e-5f);

    // Healing above the delay bar lifts it to the health bar after the pause.
    bar.UpdateBar(0.9f);
    Seconds(0.3f);
    EXPECT_NEAR(delay.fillAmount, 0.2f, 1e-5f);
    Seconds(0.2f);
    EXPECT_NEAR(delay.fillAmount, 0.9f, 1e-5f);
}
