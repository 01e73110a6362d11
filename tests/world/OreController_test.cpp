// Ore rocks: the thresholds and the ore they drop, the damage stages, the break, the pickaxe tier
// rule for swings and dashes, bombs and trails, the white flash, the ladder, and a rock that leaves
// the active area and comes back.
#include "world/OreController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MineTestSupport.h"
#include "items/OresRock.h"
#include "items/Pickaxe.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "player/IDamageSource.h"
#include "player/Minning.h"
#include "player/PlayerAtckArea.h"
#include "world/LadderController.h"

namespace {

/// A bomb area or a trail piece: something that carries damage.
class TestDamage : public uv::Component, public IDamageSource {
public:
    // Handed out unchanged as the damage; DamageArea fills it in before the object wakes.
    int damage = 0;
    int DamageToPlayer() const override { return damage; }
};

// Returns the loaded record itself and not a copy, so tests should read it and leave its values
// alone.
uv::AssetRef<Pickaxe> ShippedPickaxe(const std::string& name)
{
    return {uv::resources::Load<Pickaxe>("data/items/pickaxes/" + name)};
}

// Builds rocks from private copies of a record and gives the three ways to hurt them: a direct
// ChangeHealth, a damage area, or the player's pickaxe through Swing and Dash. Equip has to come
// before Swing or Dash, as the pickaxe supplies the tier and the damage.
class OreTest : public MineTest {
protected:
    // Within reach of the player's pickaxe and dash areas; kFar is well away from them, so a rock
    // there is hurt just by what the test does to it.
    static constexpr uv::Vec2 kRockAt{0.8f, 0};
    static constexpr uv::Vec2 kFar{30, 30};

    /// The record of the worked example: health 10, thresholds [7, 4, 0], drops [1, 2, 3].
    static std::shared_ptr<OresRock> ExampleRecord(int32_t tier = 1)
    {
        // Copying lets each test change the thresholds and health without touching the loaded
        // record, which other rocks share.
        auto r = std::make_shared<OresRock>(*uv::resources::Load<OresRock>("data/items/rocks/SmallLowroneRock"));
        r->MaxHealth = 10;
        r->HealthThreshold = {7, 4, 0};
        r->DropOresInThreshold = {1, 2, 3};
        r->OreTier = tier;
        return r;
    }

    /// A shipped rock template driven by `record`, placed at `at`.
    OreController* Rock(std::shared_ptr<OresRock> record, uv::Vec2 at = kFar)
    {
        uv::SpawnOptions options;
        options.position = at;
        options.inactive = true;
        uv::Object* o = Spawn("templates/world/rocks/SmallLowroneRock", options);
        auto* rock = o->GetComponent<OreController>();
        // The record must be in place before the rock wakes, since waking sets the health from its
        // MaxHealth.
        rock->RockStats = {std::move(record)};
        o->SetActive(true);
        return rock;
    }

    // The name of the animation state the rock shows, which should follow its state number: state
    // 1 plays State_1.
    static std::string Stage(const OreController& rock)
    {
        return rock.GetComponent<uv::Animator>()->CurrentStateName();
    }

    /// A trigger area tagged `tag` carrying `damage`, on a kinematic body, at the rock.
    uv::Object* DamageArea(const std::string& tag, int damage, uv::Vec2 at = kFar)
    {
        // The area is assembled asleep, so that tag, position and damage are all set before
        // physics can report its first contact.
        uv::Object* o = world->CreateObjectInactive("Area");
        o->SetTag(tag);
        o->SetPosition(at);
        // A kinematic body takes part in trigger contacts but is not moved by gravity or
        // collisions, so the area stays on the rock.
        o->AddComponent<uv::Rigidbody>()->SetType(uv::BodyType::Kinematic);
        o->AddComponent<uv::CircleCollider>()->SetTrigger(true);
        o->AddComponent<TestDamage>()->damage = damage;
        o->SetActive(true);
        return o;
    }

    void Equip(const uv::AssetRef<Pickaxe>& p) { pc->_playerMining->ActPickaxe(p); }

    /// Opens the pickaxe's hit window for a few physics steps.
    void Swing()
    {
        auto* area = pc->_playerMining->PickaxeArea.Get();
        area->SetColliderEnabled(true);
        // The window stays open for several frames so that a physics step falls inside it. The
        // rock should take one hit however long the overlap lasts, which the exact damage checks
        // rely on.
        Frames(4);
        area->SetColliderEnabled(false);
        // The extra frames let physics see the area close, so that a later swing counts as a new
        // contact.
        Frames(2);
    }

    /// The player's dash area with the pickaxe, on for a few physics steps.
    void Dash()
    {
        uv::Object* dash = player->Find("DashMinningArea");
        dash->SetActive(true);
        Frames(4);
        dash->SetActive(false);
        Frames(2);
    }
};

}  // namespace

TEST_F(OreTest, ThresholdsDropTheirOreAndShowTheNextStageAsTheHealthFalls)
{
    // Health 10, thresholds [7, 4, 0], drops [1, 2, 3]: hits of 2, 2 and 7.
    OreController* rock = Rock(ExampleRecord());
    ASSERT_EQ(rock->ActHealth(), 10);
    ASSERT_EQ(Stage(*rock), "State_0");
    struct Hit {
        int damage;
        int health;
        size_t ores;  // in the world after the hit
        int state;
        bool broken;
        const char* logged;  // old health, new health, difference; "" for no log line
    };
    // The first hit leaves 8, above the threshold of 7, and does nothing more. The second leaves
    // 6, passes 7 and drops 1 ore. The third leaves -1 and passes both 4 and 0, dropping 2 + 3
    // ores and breaking the rock.
    const Hit hits[] = {
        {2, 8, 0, 0, false, ""},
        {2, 6, 1, 1, false, "8 6 2"},
        {7, -1, 1 + 2 + 3, 3, true, "6 -1 7"},
    };
    const Item* lowrone = uv::resources::Load<Item>("data/items/ores/Lowrone").get();
    for (const Hit& h : hits) {
        // A new capture for each hit keeps the log lines of earlier hits out of the check.
        uv::log::Capture log;
        const size_t before = Items().size();
        // ChangeHealth takes the new health, not the damage, so the hit is subtracted here.
        rock->ChangeHealth(rock->ActHealth() - h.damage);
        EXPECT_EQ(rock->ActHealth(), h.health) << h.damage;
        const std::vector<ItemObject*> ores = Items();
        EXPECT_EQ(ores.size(), h.ores) << "after the hit of " << h.damage;
        // Just the ores added by this hit are checked, and before a frame runs: they are still
        // exactly at the rock, while older ones have already jumped away.
        for (size_t i = before; i < ores.size(); ++i) {
            EXPECT_EQ(ores[i]->item.get(), lowrone);
            ExpectVec(ores[i]->GetObject().Position(), OreTest::kFar, "spawned at the rock");
        }
        EXPECT_EQ(rock->state, h.state);
        EXPECT_EQ(Stage(*rock), "State_" + std::to_string(h.state));
        EXPECT_EQ(rock->isDestroyed, h.broken);
        if (*h.logged != '\0') {
            EXPECT_TRUE(log.Contains(h.logged)) << h.logged;
        } else {
            EXPECT_FALSE(log.Contains("OreController")) << "no threshold reached, nothing logged";
        }
        Frames(1);
    }
}

TEST_F(OreTest, OneHitPassesAtMostOneThresholdPerHealthPointLost)
{
    auto record = ExampleRecord();
    // Two equal thresholds tell the limit per hit apart from the health comparison. Going from 8
    // to 7 loses one point and may pass one threshold, although 7 reaches both.
    record->HealthThreshold = {7, 7, 0};
    OreController* rock = Rock(record);
    rock->ChangeHealth(8);
    rock->ChangeHealth(7);  // both thresholds of 7 reached by a 1-point hit: only the first passes
    EXPECT_EQ(rock->state, 1);
    EXPECT_EQ(Items().size(), 1u);
    // Another point lost passes the second 7 and drops its 2 ores, for 3 in all.
    rock->ChangeHealth(6);
    EXPECT_EQ(rock->state, 2);
    EXPECT_EQ(Items().size(), 1u + 2u);

    // A bigger hit passes both at once.
    OreController* other = Rock(record);
    // Going from 10 to 5 loses five points, more than the two thresholds need, so both pass and 1
    // + 2 ores join the 3 already there.
    other->ChangeHealth(5);
    EXPECT_EQ(other->state, 2);
    EXPECT_EQ(Items().size(), 3u + 3u);
}

TEST_F(OreTest, ARockWithEveryThresholdPassedKeepsItsHealth)
{
    auto record = ExampleRecord();
    record->HealthThreshold = {7, 4, 1};  // authored without the final 0
    OreController* rock = Rock(record);
    // A fall from 10 to 1 passes all three thresholds, but with health still above 0 the rock is
    // not broken.
    rock->ChangeHealth(1);
    ASSERT_EQ(rock->state, 3);
    ASSERT_FALSE(rock->isDestroyed);
    rock->ChangeHealth(-5);
    // No threshold is left to pass, so the new value of -5 is refused and the health stays at 1.
    EXPECT_EQ(rock->ActHealth(), 1);
    EXPECT_FALSE(rock->isDestroyed);
}

TEST_F(OreTest, PickaxeTierDecidesWhetherSwingsAndDashesHurtAndDashesAddTheirExtraDamage)
{
    struct Case {
        const char* pickaxe;
        int32_t rockTier;
        bool dash;
    };
    const Case cases[] = {
        {"StonePickaxe", 2, false},  // tier 1 on a tier-2 rock: nothing
        {"StonePickaxe", 2, true},
        {"IronPickaxe", 2, false},
        {"IronPickaxe", 2, true},
        {"SilliumPickaxe", 1, true},  // a higher tier mines the rocks below it
    };
    for (const Case& c : cases) {
        auto pickaxe = ShippedPickaxe(c.pickaxe);
        Equip(pickaxe);
        auto record = ExampleRecord(c.rockTier);
        // With a health of 100, the damage taken can be read as 100 minus what is left.
        record->MaxHealth = 100;
        record->HealthThreshold = {50, 20, 0};
        OreController* rock = Rock(record, kRockAt);
        auto* sprite = rock->GetComponent<uv::SpriteRenderer>();
        // One frame lets physics register the rock before the pickaxe area opens.
        Frames(1);

        if (c.dash) Dash();
        else Swing();

        const bool mines = pickaxe->Tier >= c.rockTier;
        // Three outcomes are possible: 0 when the pickaxe's tier is below the rock's, the weapon
        // damage for a swing, and the weapon damage plus the dash extra for a dash. The stone
        // pickaxe on tier 2 gives 0 both ways.
        const int expected = !mines ? 0 : pickaxe->WeaponDamage + (c.dash ? pickaxe->DashExtraDamage : 0);
        EXPECT_EQ(100 - rock->ActHealth(), expected) << c.pickaxe << " on tier " << c.rockTier << (c.dash ? " dash" : " swing");
        // A refused hit must leave no trace on screen, or the player would think the rock is being
        // mined.
        if (!mines) {
            EXPECT_EQ(sprite->material, uv::Material::Normal) << "no flash";
            EXPECT_FALSE(rock->OnHitFeedback->IsPlaying()) << "no feedback";
        }
        // The next case puts its rock on the same spot, so this one has to be gone first or both
        // would be hit.
        world->Destroy(&rock->GetObject());
        Frames(1);
    }
}

TEST_F(OreTest, TheSecondBiomesPrismiteRocksNeedTheSilliumPickaxe)
{
    struct Case {
        const char* rock;
        const char* pickaxe;
        bool mines;
    };
    // Both rock sizes are tried with the iron pickaxe, the strongest one expected to fail, and
    // with the sillium one.
    const Case cases[] = {
        {"SmallPrismiteRock", "StonePickaxe", false},
        {"SmallPrismiteRock", "IronPickaxe", false},
        {"SmallPrismiteRock", "SilliumPickaxe", true},
        {"BigPrismiteRock", "IronPickaxe", false},
        {"BigPrismiteRock", "SilliumPickaxe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pickaxe) + " on " + c.rock);
        auto pickaxe = ShippedPickaxe(c.pickaxe);
        Equip(pickaxe);
        uv::SpawnOptions options;
        options.position = kRockAt;
        // Spawned awake with the template's own record, because the shipped tier is what is being
        // checked.
        OreController* rock = Spawn(std::string("templates/world/rocks/") + c.rock, options)->GetComponent<OreController>();
        ASSERT_NE(rock, nullptr);
        EXPECT_EQ(rock->RockStats->OreTier, 3);
        // The full health is read from the rock, so the check does not depend on the authored
        // amount.
        const int full = rock->ActHealth();
        Frames(1);
        Swing();
        EXPECT_EQ(full - rock->ActHealth(), c.mines ? pickaxe->WeaponDamage : 0);
        world->Destroy(&rock->GetObject());
        Frames(1);
    }
}

TEST_F(OreTest, BombsHurtAnyTierAndTrailsHurtAtMostEveryHalfSecond)
{
    Equip(ShippedPickaxe("StonePickaxe"));
    // Tier 3 is above the stone pickaxe's tier 1, so damage that gets through shows that bombs do
    // not ask about the tier.
    auto record = ExampleRecord(3);
    record->MaxHealth = 100;
    record->HealthThreshold = {50, 20, 0};
    OreController* rock = Rock(record);

    uv::Object* bomb = DamageArea("Bomb/Ore", 6, kFar);
    Frames(3);
    EXPECT_EQ(rock->ActHealth(), 94) << "once, on entry";
    // Removing each bomb before placing the next leaves one source for each change: 100 - 6 = 94,
    // then 94 - 4 = 90.
    world->Destroy(bomb);
    uv::Object* general = DamageArea("Bomb/General", 4, kFar);
    Frames(3);
    EXPECT_EQ(rock->ActHealth(), 90);
    world->Destroy(general);
    DamageArea("Bomb/Enemy", 50, kFar);  // not aimed at rocks
    Frames(3);
    EXPECT_EQ(rock->ActHealth(), 90);

    // Standing in a trail: one hit now and then one every 0.5 s.
    DamageArea("Trail/Ore", 2, kFar);
    std::vector<double> hits;
    int health = rock->ActHealth();
    // In 1.3 seconds hits are expected near 0, 0.5 and 1.0 seconds; the next would come at about
    // 1.5, past the end, so the count must be 3.
    for (int i = 0; i < static_cast<int>(1.3f / kFrame); ++i) {
        Frames(1);
        // The health is compared after each frame, so a hit gets the time of the frame it was seen
        // in.
        if (rock->ActHealth() != health) {
            EXPECT_EQ(health - rock->ActHealth(), 2);
            health = rock->ActHealth();
            hits.push_back(world->time().time);
        }
    }
    ASSERT_EQ(hits.size(), 3u);
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GE(hits[i] - hits[i - 1], OreController::kTrailCooldown - 1e-6);
        // The upper bound allows 0.05 s of delay, since the cooldown ends and the next hit lands
        // on whole steps.
        EXPECT_LE(hits[i] - hits[i - 1], OreController::kTrailCooldown + 0.05);
    }
}

TEST_F(OreTest, ALoweringHitFlashesWhiteAndPlaysTheHitFeedbackButARaiseOrTheBreakDoesNot)
{
    OreController* rock = Rock(ExampleRecord());
    auto* sprite = rock->GetComponent<uv::SpriteRenderer>();
    // Going from 10 to 9 passes no threshold, so the flash comes from the loss of health itself
    // and not from a change of stage.
    rock->ChangeHealth(9);
    EXPECT_EQ(sprite->material, uv::Material::White);
    EXPECT_TRUE(rock->OnHitFeedback->IsPlaying());
    // One repetition is a white and a normal period, hence the factor of 2: a period of 0.1 s
    // repeated 3 times would take 0.6 s.
    const float flash = 2 * rock->DamageWhiteTime * static_cast<float>(rock->DamageWhiteRepetitions);
    Seconds(flash + 0.05f);
    EXPECT_EQ(sprite->material, uv::Material::Normal);
    EXPECT_FALSE(rock->OnHitFeedback->IsPlaying());

    rock->ChangeHealth(12);  // a raise: no feedback
    EXPECT_EQ(sprite->material, uv::Material::Normal);
    EXPECT_FALSE(rock->OnHitFeedback->IsPlaying());
    // The raise to 12 is stored as given, although the record's MaxHealth is 10.
    EXPECT_EQ(rock->ActHealth(), 12);

    rock->ChangeHealth(0);  // the break has its own feedback
    EXPECT_EQ(sprite->material, uv::Material::Normal);
    EXPECT_FALSE(rock->OnHitFeedback->IsPlaying());
    EXPECT_TRUE(rock->OnDestroyFeedback->IsPlaying());
}

TEST_F(OreTest, ABrokenRockIsHiddenAndClearedOnceItsBreakFeedbackEndsAndIgnoresPickaxes)
{
    Equip(ShippedPickaxe("SilliumPickaxe"));
    OreController* rock = Rock(ExampleRecord(), kRockAt);
    // The reference stays usable to the end, because a broken rock is hidden and not destroyed.
    uv::Object& o = rock->GetObject();
    Frames(1);
    rock->ChangeHealth(-3);
    ASSERT_TRUE(rock->isDestroyed);
    EXPECT_TRUE(o.GetComponent<uv::SpriteRenderer>()->Enabled()) << "still visible while it breaks";
    // The rock hides when its break feedback ends, so the wait is taken from the feedback's own
    // length plus a small margin.
    Seconds(rock->OnDestroyFeedback->TotalDuration() + 0.1f);
    EXPECT_FALSE(o.GetComponent<uv::SpriteRenderer>()->Enabled());
    EXPECT_FALSE(o.Find("Collision")->ActiveSelf()) << "the player can walk where it stood";
    EXPECT_EQ(rock->state, 0);
    EXPECT_TRUE(o.ActiveInHierarchy()) << "the broken rock stays in the floor";

    const size_t ores = Items().size();
    // The state is back at 0 and -20 lies below all three thresholds, yet no ore may drop a second
    // time.
    rock->ChangeHealth(-20);  // a bomb still reaches it: only the health is stored
    EXPECT_EQ(rock->ActHealth(), -20);
    EXPECT_EQ(Items().size(), ores);
    EXPECT_EQ(rock->state, 0);
}

TEST_F(OreTest, BreakingTheLadderRockRevealsTheLadderAndNoOtherRockDoes)
{
    uv::Object* ladderObject = world->CreateObjectInactive("Ladder");
    uv::Object* exit = world->CreateObjectInactive("Exit");
    auto* ladder = ladderObject->AddComponent<LadderController>();
    // A plain object takes the place of the exit. It starts inactive, so finding it active later
    // shows that the ladder revealed it.
    ladder->ChangeFloor = exit;
    ladderObject->SetActive(true);
    OreController* plain = Rock(ExampleRecord());
    OreController* hiding = Rock(ExampleRecord());
    // The ladder fields are set after the rock has woken, which is early enough because they
    // matter at the break.
    hiding->spawnLadder = true;
    hiding->Ladder = ladderObject;
    plain->ChangeHealth(0);
    EXPECT_FALSE(ladder->ladderFound);
    // Going from 10 to 5 passes the threshold of 7 and changes the stage without breaking the
    // rock.
    hiding->ChangeHealth(5);
    EXPECT_FALSE(ladder->ladderFound) << "only the break reveals it";
    hiding->ChangeHealth(0);
    EXPECT_TRUE(ladder->ladderFound);
    EXPECT_TRUE(exit->ActiveSelf()) << "its exit appears";
}

TEST_F(OreTest, AHalfMinedRockThatComesBackIsWholeAgainAndDropsItsOreAgain)
{
    OreController* rock = Rock(ExampleRecord());
    uv::Object& o = rock->GetObject();
    auto* sprite = rock->GetComponent<uv::SpriteRenderer>();
    // The trail's first contact takes one point, from 10 to 9, and starts the cooldown that the
    // restart must clear.
    uv::Object* trail = DamageArea("Trail/General", 1, kFar);
    Frames(3);
    ASSERT_EQ(rock->ActHealth(), 9);
    // Going from 9 to 6 passes the threshold of 7: the rock enters state 1, drops 1 ore and starts
    // a flash. The checks after it confirm that the flash and the cooldown are both still running
    // when the rock is put to sleep.
    rock->ChangeHealth(6);
    ASSERT_EQ(rock->state, 1);
    ASSERT_EQ(sprite->material, uv::Material::White);
    ASSERT_FALSE(rock->canTrailDamage);

    // Leaves the active area mid-flash and mid-cooldown, and comes back.
    o.SetActive(false);
    Frames(1);
    o.SetActive(true);
    // Read before another frame runs: waking alone must restore the rock, and the trail has not
    // yet had time to hurt it again.
    EXPECT_EQ(rock->ActHealth(), 10);
    EXPECT_EQ(rock->state, 0);
    EXPECT_EQ(Stage(*rock), "State_0");
    EXPECT_EQ(sprite->material, uv::Material::Normal) << "a flash cut short leaves no white rock";
    EXPECT_TRUE(rock->canTrailDamage) << "a cooldown cut short leaves no rock deaf to trails";
    Frames(3);
    EXPECT_EQ(rock->ActHealth(), 9) << "the trail it still stands in hurts it at once";
    // The trail goes first, so that the last hit is the one thing that can change the health or
    // drop ore.
    world->Destroy(trail);
    Frames(1);

    const size_t before = Items().size();
    // The same fall from 9 to 6 as before, so a missing ore would mean the threshold was still
    // counted as passed.
    rock->ChangeHealth(6);
    EXPECT_EQ(Items().size(), before + 1) << "the first threshold drops its ore again";
}
