// The enemy's behaviour state machine on the test room: aggro by the player's hit box, the chase,
// giving up, the walk home, the maximum-follow range, the slots the stats leave empty and the reset.
#include <gtest/gtest.h>

#include <memory>

#include "EnemyTestSupport.h"
#include "enemies/EnemyChase.h"
#include "enemies/EnemyHealthBar.h"
#include "enemies/EnemyReturnToOrigin.h"
#include "platform/ui/ui.h"

using uv::Vec2;

namespace {
constexpr Vec2 kOrigin{14.5f, 10.5f};
}

TEST_F(EnemyTest, PlayerInAggroRangeIsChasedThenLostAndTheEnemyWalksHomeToIdle)
{
    EnemyController* ec = SpawnEnemy("Chaser", kOrigin);
    Frames(5);
    EXPECT_EQ(ec->ActState(), ec->idleState.get());
    EXPECT_EQ(Anim(*ec), "Enemy_Idle_0");

    PlacePlayer({11.5f, 10.5f});  // 3 units away, inside the aggro range of 4
    Seconds(0.3f);
    ASSERT_EQ(ec->ActState(), ec->MoveState.get());
    EXPECT_EQ(ec->ActBehaviour, EnemyBehaviours::Movement);
    EXPECT_EQ(Anim(*ec), "Enemy_Walk_0");
    EXPECT_LT(Body(*ec).x, kOrigin.x - 0.3f) << "walks towards the player";
    EXPECT_EQ(ec->EnemySprite->GetObject().LocalScale().x, -1.0f) << "faces the player on its left";

    PlacePlayer(kPlayerAway);  // out of the aggro range: the chaser gives up
    Frames(3);
    ASSERT_EQ(ec->ActState(), ec->ResetState.get());
    EXPECT_EQ(ec->ActBehaviour, EnemyBehaviours::LoseAgro);
    EXPECT_TRUE(ec->Agent()->HasDestination());

    ASSERT_TRUE(RunUntil([&] { return ec->ActState() == ec->idleState.get(); }, 3));
    EXPECT_EQ(ec->ActBehaviour, EnemyBehaviours::Idle);
    EXPECT_LT(Vec2::Distance(Body(*ec), kOrigin), 0.15f);
}

TEST_F(EnemyTest, ChaserWhosePlayerDiesGoesToItsResetBehaviourInTheNextFrame)
{
    EnemyController* ec = SpawnEnemy("Chaser", kOrigin);
    PlacePlayer({11.5f, 10.5f});
    Seconds(0.2f);
    ASSERT_EQ(ec->ActState(), ec->MoveState.get());
    pm->IsDeath = true;
    Frames(1);
    EXPECT_EQ(ec->ActState(), ec->ResetState.get());
    // A dead player no longer aggroes anything.
    ec->GoToIdle();
    ec->OnPlayerEnterAggro();
    EXPECT_EQ(ec->ActState(), ec->idleState.get());
}

TEST_F(EnemyTest, PlayerLeavingTheAggroRangeOfAnEnemyThatNeverChasedChangesNothing)
{
    // The player walks in while the enemy is held by a cinematic (the aggro is ignored) and out
    // again after it: the chase was never entered, and there is nothing to give up.
    EnemyController* ec = SpawnEnemy("Chaser", kOrigin);
    Frames(5);
    ec->isCinematic = true;
    PlacePlayer({11.5f, 10.5f});
    Seconds(0.3f);
    ASSERT_EQ(ec->ActState(), ec->idleState.get());
    ec->isCinematic = false;
    PlacePlayer(kPlayerAway);
    Frames(3);
    EXPECT_EQ(ec->ActState(), ec->idleState.get());
    EXPECT_EQ(ec->ActBehaviour, EnemyBehaviours::Idle);
}

TEST_F(EnemyTest, LeavingTheMaximumFollowRangeSendsTheEnemyHomeAndBarsAttacksUntilItIsBack)
{
    EnemyController* ec = SpawnEnemy("Chaser", kOrigin);  // follow range 7 around the origin
    Frames(3);
    PlacePlayer({11.5f, 10.5f});
    Seconds(0.1f);
    ASSERT_EQ(ec->ActState(), ec->MoveState.get());

    ec->EnemyObject()->SetPosition({6.5f, 10.5f});  // 8 units from the origin
    PlacePlayer({7.3f, 10.5f});                     // inside its attack range
    Seconds(0.1f);
    EXPECT_TRUE(ec->OnMaxRange);
    EXPECT_EQ(ec->ActState(), ec->ResetState.get()) << "walks home instead of attacking";

    // Back inside the range the flag clears, and the player at its side is attacked again.
    ASSERT_TRUE(RunUntil(
        [&] {
            PlacePlayer(Body(*ec) + Vec2{0.9f, 0});
            return !ec->OnMaxRange;
        },
        2));
    EXPECT_TRUE(RunUntil([&] { return ec->ActState() == ec->AttackState.get(); }, 0.5f));
}

TEST_F(EnemyTest, AnotherEnemysHitBoxLeavingTheFollowRangeChangesNothing)
{
    EnemyController* ec = SpawnEnemy("Chaser", kOrigin);
    EnemyController* other = SpawnEnemy("Blob", {12.5f, 10.5f});
    Frames(3);
    other->EnemyObject()->SetPosition({3.5f, 10.5f});  // out of the chaser's follow range
    Frames(5);
    EXPECT_FALSE(ec->OnMaxRange);
    EXPECT_EQ(ec->ActState(), ec->idleState.get());
}

TEST_F(EnemyTest, SlotsTheStatsLeaveEmptyAreNeverSwitchedTo)
{
    uv::SpawnOptions options;
    options.position = kOrigin;
    options.inactive = true;
    uv::Object* o = Spawn("templates/enemies/Chaser", options);
    auto* ec = o->GetComponent<EnemyController>();
    auto stats = std::make_shared<EnemyStats>(*ec->enemyStats);
    stats->MoveType = EnemyMove::none;
    stats->AttackType = EnemyDamages::none;
    stats->ResetType = EnemyReset::none;
    ec->enemyStats.asset = stats;
    o->SetActive(true);
    Frames(2);
    ASSERT_FALSE(ec->MoveState);
    ASSERT_FALSE(ec->AttackState);
    ASSERT_FALSE(ec->ResetState);

    PlacePlayer(kOrigin + Vec2{1, 0});  // inside both ranges
    Seconds(0.2f);
    EXPECT_EQ(ec->ActState(), ec->idleState.get());
    for (auto op : {&EnemyController::OnPlayerExitAgro, &EnemyController::OnPlayerEnterAttack,
                    &EnemyController::GoToMovement, &EnemyController::GoToAttack, &EnemyController::GoToReset,
                    &EnemyController::OnEnemyExitMaxRange}) {
        (ec->*op)();
        EXPECT_EQ(ec->ActState(), ec->idleState.get());
    }
    // Health and death still work.
    ec->DamageEnemy(ec->ActHealth());
    EXPECT_TRUE(ec->isDeath());
    EXPECT_EQ(ec->ActState(), ec->enemyDeath.get());
}

TEST_F(EnemyTest, ResetOfAHurtEnemyRestoresFullHealthQuietlyAndHidesTheBar)
{
    EnemyController* ec = SpawnEnemy("Chaser", kOrigin);
    Frames(2);
    uv::Object* bar = ec->EnemyHealthBar.Get();
    EXPECT_FALSE(bar->ActiveSelf()) << "hidden until first hurt";
    ec->DamageEnemy(4);
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_NEAR(ec->enemyHealthBar->HealthBar->fillAmount, 2.0f / 6.0f, 1e-5f);
    Seconds(1.0f);
    ASSERT_FALSE(ec->DamageFeedback->IsPlaying());

    ec->ResetEnemy();
    EXPECT_EQ(ec->ActHealth(), 6);
    EXPECT_FALSE(ec->DamageFeedback->IsPlaying()) << "healing is no hurt";
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_EQ(ec->enemyHealthBar->HealthBar->fillAmount, 1.0f);
    EXPECT_EQ(ec->enemyHealthBar->DelayHealthBar->fillAmount, 1.0f);
    EXPECT_EQ(ec->ActState(), ec->MoveState.get()) << "a living enemy keeps its state";
}

TEST_F(EnemyTest, TargetMarkerFollowsIsTarget)
{
    EnemyController* ec = SpawnEnemy("Turret", kOrigin);
    Frames(1);
    IEnemyEntity& entity = *ec;
    EXPECT_FALSE(ec->targetIcon->ActiveSelf());
    entity.IsTarget(true);
    EXPECT_TRUE(ec->targetIcon->ActiveSelf());
    entity.IsTarget(false);
    EXPECT_FALSE(ec->targetIcon->ActiveSelf());
    EXPECT_EQ(entity.EnemyObject().Get(), ec->GetObject().Find("EnemyObject"));
}
