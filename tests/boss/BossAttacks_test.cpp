// The boss's attacks: rounds in every direction, the shotgun's eight directions, the laser's
// harmless start and its turning, and the death's kill-all.
#include <algorithm>
#include <cmath>

#include "boss/BossTestSupport.h"
#include "boss/LaserAttack.h"
#include "boss/LaserObject.h"
#include "boss/MultipleDirectionShoot.h"
#include "boss/ShotgunShootAttack.h"
#include "enemies/SpawnBall.h"
#include "player/BulletObject.h"
#include "world/ItemObject.h"

namespace {

// Runs the boss's attacks one at a time and observes them from outside, through bullets in flight,
// animation clips, colliders and health. Most tests build a boss, add an action, list it in the
// phase order, call Activate and then StartBoss, in that order, because the chain takes its
// actions from those lists. The pure angle helpers are called directly with tables of edge values.
// The remaining tests spawn a laser on its own, or damage the boss without starting its chain, to
// look at a single effect.
class BossAttacks : public BossTest {
protected:
    /// Rotations of the enemy bullets in flight, rounded to whole degrees, sorted.
    std::vector<int> BulletAngles() const
    {
        std::vector<int> angles;
        for (BulletObject* b : world->FindAll<BulletObject>()) {
            if (!b->GetObject().CompareTag("Enemy/Bullet")) continue;
            // fmod keeps the sign of its input, so a negative rotation needs a full turn added:
            // -90 stays -90 here and becomes 270 below, while 370 becomes 10.
            float a = std::fmod(b->GetObject().Rotation(), 360.0f);
            if (a < 0) a += 360.0f;
            angles.push_back(static_cast<int>(std::lround(a)));
        }
        std::sort(angles.begin(), angles.end());
        return angles;
    }
    // Builds and activates a boss whose first phase holds nothing but this attack, so the chain
    // comes back to it after each idle gap. The caller still has to call StartBoss. A bullet count
    // of 0 is a valid input.
    MultipleDirectionShoot* MakeRounds(int bulletsPerRound, int repetitions)
    {
        MakeBoss();
        auto* rounds = AddAction<MultipleDirectionShoot>("Rounds");
        rounds->UseActionID = true;
        rounds->ActionID = 2;
        rounds->BulletsPerRound = bulletsPerRound;
        rounds->RoundsToFire = 1;
        rounds->RoundsDelay = 0.3f;
        rounds->Repetitions = repetitions;
        rounds->Bullet = uv::AssetRef<BulletStats>{uv::resources::Load<BulletStats>("data/boss/WardenShot")};
        boss->FixedActions = {rounds};
        boss->ActionsOrderFase1 = {{Actions::FixedAction, 0}};
        Activate();
        return rounds;
    }
};

TEST_F(BossAttacks, ARoundSpreadsItsBulletsByWholeDegreesAndFiresNothingWithoutBullets)
{
    struct Case {
        int bullets;
        std::vector<int> angles;
    };
    const Case cases[] = {
        {7, {0, 51, 102, 153, 204, 255, 306}},  // 360 / 7 = 51: a wider gap before 360
        {4, {0, 90, 180, 270}},
        {1, {0}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bullets) + " bullets a round");
        EXPECT_EQ(MultipleDirectionShoot::RoundAngles(c.bullets), std::vector<int32_t>(c.angles.begin(), c.angles.end()));
    }
    // The whole attack with 0 bullets: nothing fired, and the boss goes on to its next action.
    MakeRounds(0, 1);
    boss->StartBoss();
    // The idle gap and the first two clips take 1.25 s together, so by 1.6 s a round would already
    // have been fired.
    Seconds(1.6f);
    EXPECT_TRUE(BulletAngles().empty());
    Seconds(1.0f);
    EXPECT_EQ(boss->CurrentStateName(), "Rounds") << "entered again after the idle gap";
}

TEST_F(BossAttacks, SevenBulletsFlyAtTheirRoundsAngles)
{
    MakeRounds(7, 1);
    boss->StartBoss();
    // The gap (0.5 s), clips 0 and 1 (0.5 s and 0.25 s of their states), then the round, looked
    // at in the frame it flies (before any bullet meets the room's walls).
    ASSERT_TRUE(RunUntil([&] { return !BulletAngles().empty(); }, 2.0f));
    EXPECT_EQ(BulletAngles(), (std::vector<int>{0, 51, 102, 153, 204, 255, 306}));
}

TEST_F(BossAttacks, ThreeRepetitionsPlayClipsOneAndTwoThreeTimes)
{
    MakeRounds(4, 3);
    boss->StartBoss();
    std::vector<std::string> clips;
    for (int i = 0; i < 60 * 5; ++i) {
        Frames(1);
        const std::string& now = boss->BossAnimations->CurrentStateName();
        // A clip is recorded only when it differs from the last one, so its length in frames does
        // not matter. The rfind call from position 0 tests for the prefix.
        if (now.rfind("Boss_Attack_2_", 0) == 0 && (clips.empty() || clips.back() != now)) clips.push_back(now);
        // Stops at the first idle after the closing clip; otherwise the looping chain would start
        // the attack again and add a second run of clips.
        if (now == "Idle" && !clips.empty() && clips.back() == "Boss_Attack_2_3") break;
    }
    // The opening and closing clips play once and the pair 1 and 2 plays once per repetition: 1 +
    // 3 * 2 + 1 = 8 entries.
    const std::vector<std::string> expected = {"Boss_Attack_2_0", "Boss_Attack_2_1", "Boss_Attack_2_2", "Boss_Attack_2_1",
                                               "Boss_Attack_2_2", "Boss_Attack_2_1", "Boss_Attack_2_2", "Boss_Attack_2_3"};
    EXPECT_EQ(clips, expected);
}

TEST_F(BossAttacks, TheShotgunPicksOneOfEightDirections)
{
    struct Case {
        float angle;
        int dir;
        float base;
    };
    // Directions run clockwise from straight up, 45 degrees apart. The sector around 0 reaches
    // from 348 up to, but not including, 12, hence the pairs 12 and 11.9, 348 and 347.9. Angles
    // outside one turn are wrapped: -10 counts as 350 and gives direction 2, 450 counts as 90 and
    // gives direction 0.
    const Case cases[] = {
        {90, 0, 90},   {12, 1, 45},   {11.9f, 2, 0},  {0, 2, 0},     {-10, 2, 0},    {348, 2, 0},  {347.9f, 3, 315},
        {300, 3, 315}, {270, 4, 270}, {200, 5, 225}, {180, 6, 180}, {135, 7, 135}, {450, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        const int dir = ShotgunShootAttack::DirectionOf(c.angle);
        EXPECT_EQ(dir, c.dir);
        EXPECT_FLOAT_EQ(ShotgunShootAttack::BaseAngle(dir), c.base);
    }
    // Indexes outside 0 to 7 fall back to angle 0.
    EXPECT_FLOAT_EQ(ShotgunShootAttack::BaseAngle(8), 0);
    EXPECT_FLOAT_EQ(ShotgunShootAttack::BaseAngle(-1), 0);
}

TEST_F(BossAttacks, TheLaserIsHarmlessForHalfASecondThenTurnsNoFasterThanItsSpeed)
{
    uv::SpawnOptions at;
    at.position = uv::Vec2{10.5f, 6.5f};
    at.rotation = 0.0f;
    uv::Object* o = Spawn("templates/boss/Laser", at);
    auto* laser = o->GetComponent<LaserObject>();
    laser->speed = 30;
    PlacePlayer({10.5f, 9.5f});  // straight above: 90 degrees away
    Seconds(0.5f);
    EXPECT_FALSE(laser->col->Enabled());
    EXPECT_FLOAT_EQ(o->Rotation(), 0) << "it does not turn before it starts";
    // This laser was spawned without an attack to start it, so the test does so itself; the
    // collider must come on within the call.
    laser->StarLaser();
    EXPECT_TRUE(laser->col->Enabled());
    Seconds(1.0f);
    // The player is 90 degrees away, so one second at 30 degrees a second cannot finish the turn.
    // The lower bound of 25 leaves room for a frame or two lost at the start.
    EXPECT_GT(o->Rotation(), 25.0f);
    EXPECT_LE(o->Rotation(), 30.0f + 0.01f) << "30 degrees a second at most";
    // From 350 to 10 is 20 degrees through 0, so a step of 5 gives 355; the long way round would
    // give 345. In the next check the target is only 2 degrees off, so the turn ends on 12 and
    // does not overshoot to 15.
    EXPECT_FLOAT_EQ(LaserObject::TurnTowards(350, 10, 5), 355) << "the short way round";
    EXPECT_FLOAT_EQ(LaserObject::TurnTowards(10, 12, 5), 12);
}

TEST_F(BossAttacks, APhaseChangeInTheLasersFirstHalfSecondPutsItOutForGood)
{
    MakeBoss(100);
    auto* laser = AddAction<LaserAttack>("Laser");
    laser->UseActionID = true;
    laser->ActionID = 1;
    laser->LaserObject = uv::TemplateRef{uv::resources::LoadTemplate("templates/boss/Laser")};
    laser->LaserDuration = 3;
    // The pause of 1 s outlasts the 0.6 s waited after the hit, so the second phase cannot have
    // fired a laser of its own when the test looks for leftovers.
    auto* change = AddPause("PhaseChange", 1.0f);
    boss->FixedActions = {laser};
    boss->ActionsOrderFase1 = {{Actions::FixedAction, 0}};
    boss->ActionsOrderFase2 = {{Actions::FixedAction, 0}};
    boss->ChangeFaseAction = change;
    Activate();
    const int health = pm->ActPlayerHealth();
    PlacePlayer({10.5f, 3.5f});  // below the boss, where the beam points
    boss->StartBoss();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(laser->activeLaser); }, 2.0f));
    Seconds(0.2f);
    // Half of the 100 health goes, which triggers the phase change 0.2 s after the laser appeared,
    // while it is still harmless.
    boss->CheckDamage(50);
    EXPECT_EQ(boss->CurrentStateName(), "PhaseChange");
    // Past the moment the laser would have started: nothing left of it, nothing started.
    Seconds(0.6f);
    EXPECT_TRUE(world->FindAll<LaserObject>(true).empty());
    EXPECT_FALSE(laser->activeLaser);
    EXPECT_EQ(pm->ActPlayerHealth(), health);
}

TEST_F(BossAttacks, TheBossesDeathKillsEveryEnemyOfTheFloorForGood)
{
    MakeBoss(10);
    // The death action lasts 5 s, longer than the 3 s watched below, so the scene is checked while
    // the boss is still dying.
    boss->BossDeath = AddPause("Death", 5.0f);
    Activate();
    EnemyController* sac = SpawnEnemy("EggSac", {5.5f, 9.5f});
    EnemyController* exploder = SpawnEnemy("Exploder", {15.5f, 9.5f});
    EnemyController* chaser = SpawnEnemy("Chaser", {17.5f, 2.5f});
    Frames(3);
    const int health = pm->ActPlayerHealth();
    // Inactive enemies are counted too, and the dead ones are expected to remain in the count, so
    // an equal number later means that none was added.
    const size_t enemiesBefore = world->FindAll<EnemyController>(true).size();
    const size_t itemsBefore = world->FindAll<ItemObject>(true).size();
    boss->CheckDamage(10);
    ASSERT_TRUE(boss->isDeath());
    for (EnemyController* e : {sac, exploder, chaser}) {
        SCOPED_TRACE(e->GetObject().Name());
        EXPECT_TRUE(e->isDeath());
        EXPECT_EQ(e->ActHealth(), 0);
        EXPECT_EQ(e->CurrentStateName(), "Death");
    }
    Seconds(3.0f);
    // The sac threw no balls and the exploder did not blow up: no new enemy, no blast.
    EXPECT_TRUE(world->FindAll<SpawnBall>(true).empty());
    EXPECT_EQ(world->FindAll<EnemyController>(true).size(), enemiesBefore);
    for (EnemyController* e : world->FindAll<EnemyController>(true)) EXPECT_TRUE(e->isDeath()) << e->GetObject().Name();
    EXPECT_GT(world->FindAll<ItemObject>(true).size(), itemsBefore) << "the dead drop their loot";
    EXPECT_EQ(pm->ActPlayerHealth(), health);
}

TEST_F(BossAttacks, ABombOfOneTakesAHundred)
{
    // With 250 health, the hit leaves 150, which is above half, so no phase change takes part in
    // the result.
    MakeBoss(250);
    Activate();
    uv::Object* bomb = MakeStriker("Bomb/General", {2.5f, 1.5f}, 0.5f);
    bomb->AddComponent<TestBombArea>()->Damage = 1;
    bomb->SetActive(true);
    Frames(2);
    // The bomb waits away from the boss until everything is active, then is moved onto it so that
    // the contact begins now.
    bomb->SetPosition({10.5f, 6.5f});
    Frames(3);
    EXPECT_EQ(hp->GetActHealth(), 150);
}

}  // namespace
