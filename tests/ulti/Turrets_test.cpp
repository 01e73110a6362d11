// Turrets: the player's turret finding, following and losing its target; the fixed turrets and
// their group, started and stopped by the floor.
#include <gtest/gtest.h>

#include <string>

#include "player/BulletObject.h"
#include "ulti/MultipleTurretsStarter.h"
#include "ulti/Turret.h"
#include "ulti/UltiTestSupport.h"
#include "ulti/UltiTurret.h"

class TurretTest : public UltiTest {
protected:
    UltiTurret* PlaceTurret(uv::Vec2 at, UltiTurret::AgroType agro, int range = 5)
    {
        uv::SpawnOptions options;
        options.position = at;
        options.inactive = true;
        uv::Object* o = Spawn("templates/ulti/UltiTurret", options);
        auto* t = o->GetComponent<UltiTurret>();
        t->TurretAgro = agro;
        t->Range = range;
        o->SetActive(true);
        return t;
    }
    /// Bullets in flight with a tag.
    int Flying(const std::string& tag) const
    {
        int n = 0;
        for (BulletObject* b : world->FindAll<BulletObject>()) n += b->GetObject().CompareTag(tag) ? 1 : 0;
        return n;
    }
};

// Placed with no enemy in range it fires nothing; the first frame an enemy is within range it
// turns to it and shoots.
TEST_F(TurretTest, StartsShootingTheFirstFrameAnEnemyComesInRange)
{
    UltiTurret* turret = PlaceTurret({6, 6}, UltiTurret::AgroType::ClosestToTurret);
    EnemyController* ec = FloorEnemy("Patroller", {16, 6});
    Seconds(1);
    EXPECT_EQ(turret->Shots(), 0);
    EXPECT_FALSE(turret->isShooting);
    ec->EnemyObject()->SetPosition({10, 6});
    Frames(2);
    EXPECT_TRUE(turret->isShooting);
    EXPECT_EQ(turret->CurrentTarget, ec);
    EXPECT_GE(turret->Shots(), 1);
    EXPECT_NEAR(turret->Angle, 0, 10) << "aimed along the x axis at the enemy";
    EXPECT_GE(Flying("Player/Bullet"), 1);
}

// The search centre: SameAsPlayer ignores an enemy beside the turret but out of the player's
// range; ClosestToTurret takes it.
TEST_F(TurretTest, TheSearchCentreIsThePlayerOrTheTurret)
{
    struct Case {
        UltiTurret::AgroType agro;
        bool targets;
    };
    for (const Case c : {Case{UltiTurret::AgroType::SameAsPlayer, false}, Case{UltiTurret::AgroType::ClosestToTurret, true}}) {
        SCOPED_TRACE(static_cast<int>(c.agro));
        PlacePlayer({2.5f, 1.5f});
        UltiTurret* turret = PlaceTurret({14, 8}, c.agro, 5);
        EnemyController* ec = FloorEnemy("Patroller", {16, 8});
        Frames(3);
        EXPECT_EQ(turret->CurrentTarget != nullptr, c.targets);
        EXPECT_EQ(turret->Shots() > 0, c.targets);
        world->Destroy(&turret->GetObject());
        world->Destroy(&ec->GetObject());
        Frames(1);
    }
}

// A target that dies is dropped the next frame: the turret turns to the next nearest enemy, and
// with none left it stops.
TEST_F(TurretTest, ADeadTargetIsDroppedForTheNextOrTheTurretStops)
{
    UltiTurret* turret = PlaceTurret({6, 6}, UltiTurret::AgroType::ClosestToTurret, 6);
    EnemyController* near = FloorEnemy("Patroller", {8, 6});
    EnemyController* far = FloorEnemy("Patroller", {6, 10});
    Frames(3);
    ASSERT_EQ(turret->CurrentTarget, near);
    near->DamageEnemy(near->ActHealth());
    Frames(1);
    EXPECT_EQ(turret->CurrentTarget, far);
    EXPECT_NEAR(turret->Angle, 90, 10) << "turned up to the one left";
    far->DamageEnemy(far->ActHealth());
    Frames(1);
    EXPECT_EQ(turret->CurrentTarget, nullptr);
    Seconds(turret->FireRate + 0.05f);
    EXPECT_FALSE(turret->isShooting);
    const int shots = turret->Shots();
    Seconds(2);
    EXPECT_EQ(turret->Shots(), shots) << "no target, no shot";
}

// A fixed turret started twice keeps one loop: its rate stays its own. The group starts and stops
// its turrets together; stopped, they fire nothing more. Their bullets hurt the player.
TEST_F(TurretTest, FixedTurretsKeepOneLoopAndStopTogether)
{
    uv::SpawnOptions options;
    options.position = {10, 6};
    uv::Object* trap = Spawn("templates/ulti/TurretTrap", options);
    auto* group = trap->GetComponent<MultipleTurretsStarter>();
    ASSERT_EQ(group->Turrets.size(), 2u);
    Turret* west = group->Turrets[0].Get();
    ASSERT_NE(west, nullptr);
    group->StartTurrets();
    west->StartTurret();  // started twice
    Frames(1);
    EXPECT_EQ(Flying("Enemy/Bullet"), 2) << "one bullet each at the start";
    const float rate = west->FireRate;
    Seconds(3 * rate + 0.05f);
    EXPECT_EQ(west->Shots(), 4) << "one shot at the start and one each FireRate";
    group->StopTurrets();
    group->StartTurrets();  // stopped and started within one wait: still one loop
    Seconds(3 * rate + 0.05f);
    EXPECT_EQ(west->Shots(), 8);
    group->StopTurrets();
    const int stopped = west->Shots();
    Seconds(3 * rate);
    EXPECT_EQ(west->Shots(), stopped);
    EXPECT_FALSE(west->isShooting);
}

// The floor starts the trap when the player walks into it and stops it when the player leaves.
TEST_F(TurretTest, TheTrapStartsWhenThePlayerEntersItsZone)
{
    uv::SpawnOptions options;
    options.position = {10, 6};
    uv::Object* trap = Spawn("templates/ulti/TurretTrap", options);
    Turret* west = trap->GetComponent<MultipleTurretsStarter>()->Turrets[0].Get();
    Frames(3);
    EXPECT_FALSE(west->isShooting);
    PlacePlayer({10, 6});
    Frames(3);
    EXPECT_TRUE(west->isShooting);
    PlacePlayer(kPlayerAway);
    Frames(3);
    EXPECT_FALSE(west->isShooting);
}
