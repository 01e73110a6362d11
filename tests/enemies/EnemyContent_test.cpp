// The enemy kinds as authored: each one's stats, template, animations, drop table and feedback fit
// together; the test floor holds one of each and the player's targeting finds them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "EnemyTestSupport.h"
#include "enemies/EnemyDashDamage.h"
#include "enemies/SpawnBall.h"
#include "enemies/Trail.h"
#include "platform/animation/feedback.h"
#include "world/Drops.h"

namespace {

// Checks authored enemy data against a table of expected behaviours, then against live enemies
// built from it. The first test takes the table row by row: it loads the stats asset under the
// row's name, follows that asset's references, spawns the enemy, compares its colliders and damage
// sources with the same stats, and destroys it before the next row. The second test loads a whole
// scene and reads the floor's own enemy list, so it depends on what is placed there and not on the
// table.
struct Kind {
    const char* name;
    EnemyMove move;
    EnemyDamages attack;
    EnemyReset reset;
};

// The name is also the last part of the stats and drop paths, so it must match the asset names
// exactly. Blob is checked here but is not among the kinds the floor test counts.
const Kind kKinds[] = {
    {"Chaser", EnemyMove::Chase, EnemyDamages::Charge, EnemyReset::BackToOrigin},
    {"Turret", EnemyMove::Turret, EnemyDamages::Shoot, EnemyReset::ResetAggro},
    {"Patroller", EnemyMove::Patroll, EnemyDamages::Charge, EnemyReset::ResetAggro},
    {"Slug", EnemyMove::Trail, EnemyDamages::Charge, EnemyReset::TrailOrigin},
    {"Exploder", EnemyMove::Chase, EnemyDamages::Explotion, EnemyReset::BackToOrigin},
    {"EggSac", EnemyMove::Patroll, EnemyDamages::Spawn, EnemyReset::ResetAggro},
    {"Blob", EnemyMove::Chase, EnemyDamages::Charge, EnemyReset::ResetAggro},
};

}  // namespace

TEST_F(EnemyTest, EveryKindHasStatsTemplateAnimationsDropsAndFeedbackThatFit)
{
    // Shared by all rows: inserting a cell that an earlier kind already used gives false in
    // second, so the later of the two kinds fails.
    std::set<std::tuple<int, int>> cells;
    float x = 1.5f;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::string name = k.name;
        auto stats = uv::resources::Load<EnemyStats>("data/enemies/" + name);
        EXPECT_EQ(stats->MoveType, k.move);
        EXPECT_EQ(stats->AttackType, k.attack);
        EXPECT_EQ(stats->ResetType, k.reset);
        EXPECT_GT(stats->MaxHealth, 0);
        EXPECT_EQ(stats->sprite.sheet, "sprites/enemies.png");
        EXPECT_TRUE(cells.insert({stats->sprite.x, stats->sprite.y}).second) << "a picture of its own";
        // The drop table is dereferenced next, so a missing one ends the whole test here and the
        // remaining kinds go unchecked.
        ASSERT_TRUE(stats->drop);
        EXPECT_EQ(stats->drop->assetPath, "data/drops/enemies/" + name);
        for (const Drop& d : stats->drop->DropsList) {
            EXPECT_TRUE(d.itemToDrop);
        }

        const uv::AnimationSet& anim = *stats->animations;
        // Index 0 is a valid state, which is why the check is for at least zero.
        for (const char* state : {"Enemy_Idle_0", "Enemy_Walk_0", "Enemy_Attack_0", "Enemy_Muerte_0"}) {
            EXPECT_GE(anim.FindState(state), 0) << state;
        }
        if (k.attack == EnemyDamages::Explotion) {
            EXPECT_GE(anim.FindState("Enemy_Explode_0"), 0);
        }
        if (k.move == EnemyMove::Trail) {
            uv::Object* piece = uv::Spawn(stats->TrailPrefab);
            EXPECT_NE(piece->GetComponent<Trail>(), nullptr);
            EXPECT_TRUE(piece->CompareTag("Trail/Enemy")) << "an enemy's trail hurts the player";
        }
        if (k.attack == EnemyDamages::Shoot) {
            EXPECT_EQ(stats->BulletPrefab->type, BulletType::Enemy);
        }
        if (k.attack == EnemyDamages::Spawn) {
            uv::Object* ball = uv::Spawn(stats->EnemyToSpawn);
            ASSERT_NE(ball->GetComponent<SpawnBall>(), nullptr);
            EXPECT_TRUE(ball->GetComponent<SpawnBall>()->ObjectToSpawn);
            world->Destroy(ball);
        }

        EnemyController* ec = SpawnEnemy(name, {x, 10.5f});
        x += 2.5f;
        Frames(1);
        // Compares addresses, not contents: the enemy must use the very asset loaded above, not an
        // equal copy.
        EXPECT_EQ(ec->enemyStats.get(), stats.get());
        EXPECT_EQ(ec->AggroRange->Radius(), stats->AggroRange);
        EXPECT_EQ(ec->AttackRange->Radius(), stats->AttackRange);
        EXPECT_EQ(HitBox(*ec).Tag(), "Enemy/HitBox");
        EXPECT_EQ(ec->ImpactDamage->DamageToPlayer(), stats->BaseImpactDamage);
        if (k.attack == EnemyDamages::Charge) {
            uv::Object& area = *ec->ImpactDamage->EnemyDashCollider;
            EXPECT_EQ(area.Tag(), "Enemy/AtckArea");
            // What the player's intake finds above the charge area's collider.
            const auto* source = area.GetComponent<uv::CircleCollider>()->GetComponentInParent<IDamageSource>(true);
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->DamageToPlayer(), stats->ChargeDamage);
        }
        // The follow limit needs both the flag and a movement that chases or leaves a trail. A
        // Turret or Patroll kind must have it switched off even if its stats set IsMaxChase.
        EXPECT_EQ(ec->MaxFollowRange->ActiveSelf(),
                  stats->IsMaxChase && (k.move == EnemyMove::Chase || k.move == EnemyMove::Trail));
        for (auto* f : {ec->DamageFeedback.Get(), ec->DeathFeedback.Get(), ec->AttackFeedback.Get()}) {
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->feedback);
        }
        EXPECT_GT(ec->DeathFeedback->TotalDuration(), 0.0f) << "the corpse waits for it";

        // The death animation ends in a state of its own, so that a corpse can leave the
        // spawn-limit area and be despawned once it is over.
        ec->PlayAnimation("Enemy_Muerte_0");
        // The clip length is read after the death animation is started, so the wait fits each
        // kind's own clip, with 0.1 s to spare for the change of state.
        Seconds(ec->EnemyAnim->CurrentClipLength() + 0.1f);
        EXPECT_NE(Anim(*ec), "Enemy_Muerte_0");
        world->Destroy(&ec->GetObject());
    }
}

class EnemyFloorTest : public WorldTest {};

TEST_F(EnemyFloorTest, TestFloorHoldsOneOfEachKindThatThePlayersTargetingFinds)
{
    InputManager::IsTouch = false;
    LoadScene("EnemyFloor");
    Frames(3);
    FloorsManager* floor = PlayerFloor();
    ASSERT_NE(floor, nullptr) << "the player stands in the floor's area";
    std::map<std::string, int> kinds;
    for (IEnemyEntity* e : floor->LevelEnemies()) {
        auto* ec = dynamic_cast<EnemyController*>(e);
        ASSERT_NE(ec, nullptr);
        ++kinds[ec->enemyStats->assetPath];
    }
    for (const char* k : {"Chaser", "Turret", "Patroller", "Slug", "Exploder", "EggSac"}) {
        // Looking up a kind that was not counted yields 0, so a missing enemy fails here just as a
        // duplicate with 2 does. Kinds outside this list are not rejected.
        EXPECT_EQ(kinds[std::string("data/enemies/") + k], 1) << k;
    }

    // The nearest one within reach of the player becomes the target, and shows its marker.
    const uv::Vec2 at = PlayerManager::current()->GetObject().Position();
    IEnemyEntity* target = floor->ClosestEnemyController(at, 6);
    ASSERT_NE(target, nullptr);
    auto* ec = dynamic_cast<EnemyController*>(target);
    // The expected kind follows from the scene's layout: moving the player's start or placing
    // another enemy nearer changes the answer.
    EXPECT_EQ(ec->enemyStats->assetPath, "data/enemies/Patroller");
    EXPECT_TRUE(ec->targetIcon->ActiveSelf());
    Seconds(3);  // the floor runs
    EXPECT_FALSE(ec->isDeath());
}
