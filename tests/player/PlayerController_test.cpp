// The player's state machine: the switch, the guarded entries, the dash entry's stamina rule, the
// aim, the input handlers and the damage intake by collision tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "flow/UIManager.h"
#include "platform/core/log.h"
#include "player/IDamageSource.h"
#include "player/IPlayerState.h"

using uv::Vec2;
using uv::input::Key;

namespace {

/// A state that writes down what the controller calls on it.
class RecordingState : public IPlayerState {
public:
    // Keeps a reference to the log, not a copy, so several states can write into one list and
    // their relative order shows. The list must outlive the states.
    RecordingState(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnEnterState(PlayerController&) override { log_.push_back("enter " + name_); }
    // Updates are counted instead of logged, so the log holds only enters and exits and a test can
    // compare it whole.
    void FrameUpdate() override { ++frames; }
    void PhysicsUpdate() override { ++steps; }
    void OnExitState() override { log_.push_back("exit " + name_); }
    int frames = 0;
    int steps = 0;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

/// A hazard that hurts the player by a fixed amount.
class TestHazard : public uv::Component, public IDamageSource {
public:
    int damage = 1;
    /// How often the intake took a hit from this hazard.
    mutable int hits = 0;
    // Counts each time the damage is asked for, even when the player is protected and loses no
    // health. That separates "the tag was acted on" from "the hit hurt"; the counter is mutable
    // because the method is const.
    int DamageToPlayer() const override
    {
        ++hits;
        return damage;
    }
};

}  // namespace

TEST_F(PlayerTest, StateSwitchExitsBeforeEnteringAndIgnoresTheSameState)
{
    std::vector<std::string> log;
    RecordingState a(log, "a"), b(log, "b");
    pc->ActState(&a);
    // Setting the state already held must add neither an exit nor a second enter.
    pc->ActState(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a"}));
    pc->ActState(&b);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
    EXPECT_EQ(pc->ActState(), &b);

    Seconds(0.1f);
    EXPECT_GT(b.frames, 0);
    EXPECT_EQ(b.steps, 5);  // 0.1 s of 0.02 s fixed steps
    // State a was replaced before any frame ran, so a count here would mean the controller still
    // drives a state it has left.
    EXPECT_EQ(a.frames, 0);

    // Besides checking the exit, this detaches b, a local that is destroyed before the fixture's
    // controller. With no state set, further frames must reach nobody.
    pc->ActState(nullptr);
    EXPECT_EQ(log.back(), "exit b");
    const int frames = b.frames;
    Frames(3);
    EXPECT_EQ(b.frames, frames);
}

TEST_F(PlayerTest, MovementStateEnteredAgainKeepsItsHandlersOnce)
{
    pc->EnterMovementState();
    // Compared with itself after the second entry, so the check does not depend on how many
    // listeners there are. A repeated entry that subscribed again would make one key press act
    // twice.
    const size_t count = Map().Player().Movement().started.Count();
    pc->EnterMovementState();
    EXPECT_EQ(Map().Player().Movement().started.Count(), count);
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get());
}

TEST_F(PlayerTest, AttackAndMineNeedAnEquippedToolAndDashNeedsMoreStaminaThanItCosts)
{
    pc->EnterMovementState();
    IPlayerState* movement = pc->ActState();
    // The entry methods are called directly first, then reached through the keys below, so both
    // routes have to refuse.
    pc->EnterAttackingState();
    pc->EnterMinningState();
    EXPECT_EQ(pc->ActState(), movement);

    // Attack (K) and mine (J) keys without a weapon or pickaxe: nothing changes.
    for (Key k : {Key::K, Key::J}) {
        uv::input::InjectKey(*world, k, true);
        Seconds(0.2f);
        uv::input::InjectKey(*world, k, false);
        Frames(2);
        EXPECT_EQ(pc->ActState(), movement) << static_cast<int>(k);
    }

    struct Case {
        int stamina;
        bool canDash;
        bool dashes;
    };
    pc->DashStamina = 20;
    // Each refused case breaks one condition: 20 stamina only equals the cost, and 21 is enough
    // but CanDash is off. The last case meets both and leaves 21 - 20 = 1.
    for (const Case& c : {Case{20, true, false}, Case{21, false, false}, Case{21, true, true}}) {
        pc->EnterMovementState();
        pc->CanDash = c.canDash;
        pm->ActPlayerStamina(c.stamina);
        uv::input::InjectKey(*world, Key::L, true);
        Frames(2);
        uv::input::InjectKey(*world, Key::L, false);
        Frames(1);
        const std::string what = std::to_string(c.stamina) + (c.canDash ? " can dash" : " cannot dash");
        EXPECT_EQ(pc->ActState() == pc->_playerDash.get(), c.dashes) << what;
        EXPECT_EQ(pm->ActPlayerStamina(), c.dashes ? 1 : c.stamina) << what;
    }
}

TEST_F(PlayerTest, AimFollowsMovementAboveOneHundredthAndKeepsItsLastValue)
{
    struct Case {
        Vec2 direction;
        float lookdir;
    };
    // The order matters, because a direction too small to aim with keeps the angle of the case
    // before it: {0, 0} stays at 90 from {0, 1}, and {0.005, 0.005}, about 0.007 long, stays at
    // 180 from {-1, 0}. {1, -1} then gives -45 degrees.
    const std::vector<Case> cases = {
        {{0, 1}, 90}, {{0, 0}, 90}, {{-1, 0}, 180}, {{0.005f, 0.005f}, 180}, {{1, -1}, -45},
    };
    for (const Case& c : cases) {
        pc->MovementDirection = c.direction;
        Frames(1);
        EXPECT_NEAR(pc->lookdir, c.lookdir, 1e-3f) << c.direction.x << ", " << c.direction.y;
    }
}

TEST_F(PlayerTest, CinematicModeStopsMovementAndBlocksTheMenu)
{
    pc->EnterMovementState();
    uv::input::InjectKey(*world, Key::P, true);
    Frames(2);
    uv::input::InjectKey(*world, Key::P, false);
    Frames(1);
    EXPECT_TRUE(pm->isInventory);
    EXPECT_EQ(pc->ActState(), pc->_inventoryState.get());
    // The same handler closes an open inventory and returns to the movement state.
    pc->Menu(uv::input::CallbackContext{});
    EXPECT_FALSE(pm->isInventory);
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get());

    // Set to a nonzero value first, so the zero expected below proves that entering the mode
    // cleared it.
    pc->MovementDirection = {1, 0};
    pc->EnterCinematicMode();
    EXPECT_EQ(pc->ActState(), pc->_CinematicState.get());
    ExpectVec(pc->MovementDirection, {}, "cinematic");
    // The cinematic state has no input handlers, and the handler itself refuses too.
    pc->Menu(uv::input::CallbackContext{});
    uv::input::InjectKey(*world, Key::P, true);
    Frames(2);
    EXPECT_FALSE(pm->isInventory);
    EXPECT_EQ(pc->ActState(), pc->_CinematicState.get());
}

TEST_F(PlayerTest, PauseHandlerActsOnTheStartedPhaseOnlyAndUseInvokesOnUse)
{
    pc->EnterMovementState();
    uv::input::CallbackContext context;
    // If this phase counted too, a press reporting both phases would pause and resume at once.
    context.phase = uv::input::ActionPhase::Performed;
    pc->Pause(context);
    EXPECT_FALSE(pm->isPause);
    context.phase = uv::input::ActionPhase::Started;
    pc->Pause(context);
    EXPECT_TRUE(pm->isPause);
    pc->Pause(context);
    EXPECT_FALSE(pm->isPause);

    int uses = 0;
    pc->OnUse.AddListener([&uses] { ++uses; });
    uv::input::InjectKey(*world, Key::I, true);
    // The key stays down for two frames but counts as one use.
    Frames(2);
    EXPECT_EQ(uses, 1);
    uv::input::InjectKey(*world, Key::Escape, true);
    Frames(2);
    EXPECT_TRUE(pm->isPause);
    EXPECT_EQ(pc->ActState(), pc->_PauseState.get());
}

// Builds its hazards from plain objects, so cases differ only in the tag and in where, if
// anywhere, the damage component sits.
class PlayerDamageIntakeTest : public PlayerTest {
protected:
    /// A small trigger over the player's hit box with `tag`, and a hazard component unless `bare`.
    uv::Object* Hazard(const std::string& tag, int damage, bool bare = false)
    {
        uv::Object* o = world->CreateObject("Hazard " + tag);
        o->SetTag(tag);
        o->SetLayer(13);
        o->SetPosition({0, 0.3f});
        auto* c = o->AddComponent<uv::CircleCollider>();
        c->SetRadius(0.05f);
        c->SetTrigger(true);
        if (!bare) o->AddComponent<TestHazard>()->damage = damage;
        return o;
    }
};

TEST_F(PlayerDamageIntakeTest, EntryTagsHurtOnceStayTagsEveryStepOthersNever)
{
    enum class Rule { Entry, Stay, Ignored };
    struct Case {
        std::string tag;
        Rule rule;
    };
    // Every hazard here carries damage, so the ignored rows show that the tag decides, not the
    // component.
    const std::vector<Case> cases = {
        {std::string(Tags::EnemyHitBox), Rule::Entry},   {std::string(Tags::EnemyBullet), Rule::Entry},
        {std::string(Tags::BombPlayer), Rule::Entry},    {std::string(Tags::BombGeneral), Rule::Entry},
        {std::string(Tags::TrailEnemy), Rule::Stay},     {std::string(Tags::TrailGeneral), Rule::Stay},
        {std::string(Tags::EnemyLaser), Rule::Stay},     {std::string(Tags::BombEnemy), Rule::Ignored},
        {std::string(Tags::TrailPlayer), Rule::Ignored}, {"Enemy/hitbox", Rule::Ignored},
    };
    // Leaves room to see a wrong result: ten unprotected hits of 3 would cost 30, more than the 10
    // health the player otherwise starts with.
    pm->MaxPlayerHealth = 1000;
    // Protection after a hit outlasts a case and is over before the next one starts.
    pm->InvencibilityTime = 0.3f;
    for (const Case& c : cases) {
        pm->ActPlayerHealth(1000);
        uv::Object* hazard = Hazard(c.tag, 3);
        Seconds(0.2f);  // ten fixed steps; the overlap is found within the first two
        const int hits = hazard->GetComponent<TestHazard>()->hits;
        // Only the first hit hurts: the invincibility after it lasts longer than the case.
        const int lost = 1000 - pm->ActPlayerHealth();
        switch (c.rule) {
            case Rule::Entry:
                EXPECT_EQ(hits, 1) << c.tag;
                EXPECT_EQ(lost, 3) << c.tag;
                break;
            case Rule::Stay:
                // Ten steps less the two that finding the overlap may take gives at least 8.
                EXPECT_GE(hits, 8) << c.tag;
                EXPECT_LE(hits, 10) << c.tag;
                EXPECT_EQ(lost, 3) << c.tag;
                break;
            case Rule::Ignored:
                EXPECT_EQ(hits, 0) << c.tag;
                EXPECT_EQ(lost, 0) << c.tag;
                break;
        }
        world->Destroy(hazard);
        // A hit lands within about 0.04 s of the start, so its 0.3 s protection ends near 0.34 s,
        // before the 0.4 s the two waits add up to. Otherwise the next case would lose no health.
        Seconds(0.2f);
        ASSERT_TRUE(pm->CanReciveDamage) << c.tag;
    }
}

TEST_F(PlayerDamageIntakeTest, AttackAreaDamageComesFromTheNearestParentAndMissingDamageIsLogged)
{
    // Created before the hazard, so the message logged at the overlap falls within its lifetime.
    uv::log::Capture capture;
    uv::Object* bare = Hazard(std::string(Tags::EnemyHitBox), 0, true);
    Seconds(0.1f);
    EXPECT_EQ(pm->ActPlayerHealth(), 10);
    EXPECT_TRUE(capture.Contains("carries no damage"));
    world->Destroy(bare);
    Frames(2);

    uv::Object* enemy = world->CreateObject("Enemy");
    enemy->AddComponent<TestHazard>()->damage = 4;
    // The area has no damage of its own, so the loss can only come from its parent: 10 - 4 = 6.
    uv::Object* area = Hazard(std::string(Tags::EnemyAtckArea), 0, true);
    area->SetParent(enemy);
    Seconds(0.1f);
    EXPECT_EQ(pm->ActPlayerHealth(), 6);
}

TEST_F(PlayerTest, DeathAndFallHideTheWeaponsShowTheCleanCanvasAndEnterTheirState)
{
    for (bool death : {true, false}) {
        pc->EnterMovementState();
        // Shows the weapons and loads another canvas each round, so the second round cannot pass
        // on what the first left behind.
        pc->WeaponsParent->SetActive(true);
        UIManager::current()->Load("OnlyJoystick");
        if (death)
            pc->EnterDeathState();
        else
            pc->EnterFallState();
        EXPECT_FALSE(pc->WeaponsParent->ActiveSelf()) << death;
        EXPECT_EQ(UIManager::current()->CanvasName, "CleanUI") << death;
        // The cast gives both branches of the conditional a common type, the state interface.
        IPlayerState* expected =
            death ? static_cast<IPlayerState*>(pc->_playerDeath.get()) : pc->_playerFall.get();
        EXPECT_EQ(pc->ActState(), expected) << death;
    }
}
