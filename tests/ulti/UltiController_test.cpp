// The ability controller: the trigger, what each kind does and undoes, the cooldown and its button,
// an ability changed while one runs, and an ability running when the player dies or pauses.
#include <gtest/gtest.h>

#include <vector>

#include "flow/ChangeScene.h"
#include "player/PlayerHud.h"
#include "ulti/UltiTestSupport.h"

namespace {

}

// The cooldown refills in ten 0.1 s steps of game time: the button's fill follows the timer, it is
// usable only at the tenth, and the ability is ready exactly when the timer equals the cooldown.
TEST_F(UltiTest, ACooldownOfOneSecondRefillsInTenTenthsAndOnlyThenTriggersAgain)
{
    pm->ActUlti(MakeUlti(Ultis::StatChange, 1.0f, 0.5f, SpeedAndLuck(1, 0)));
    EXPECT_TRUE(ulti->IsReady());
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_TRUE(Usable());
    pm->TriggerUlti();
    EXPECT_TRUE(ulti->IsRunning());
    EXPECT_EQ(pc->CurrentStateName(), "_UltiState");
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_FALSE(Usable());
    ASSERT_TRUE(RunUntil([&] { return !ulti->IsRunning(); }, 0.6f));
    const double cooldownStart = world->time().time;

    std::vector<float> seen;
    for (int frame = 0; frame < 200 && !ulti->isCooldown(); ++frame) {
        Frames(1);
        if (ulti->CooldownTimer > 0 && (seen.empty() || seen.back() != ulti->CooldownTimer)) {
            seen.push_back(ulti->CooldownTimer);
            EXPECT_FLOAT_EQ(Fill(), ulti->CooldownTimer / 1.0f);
            EXPECT_EQ(Usable(), ulti->CooldownTimer == 1.0f) << "at " << ulti->CooldownTimer;
            if (ulti->CooldownTimer < 1.0f) {
                const float before = pm->BaseMovementSpeed;
                pm->TriggerUlti();  // cooling down: nothing happens
                EXPECT_FALSE(ulti->IsRunning());
                EXPECT_FLOAT_EQ(pm->BaseMovementSpeed, before);
            }
        }
    }
    ASSERT_EQ(seen.size(), 10u);
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_NEAR(seen[k], 0.1f * static_cast<float>(k + 1), 1e-5f) << k;
    EXPECT_EQ(ulti->CooldownTimer, ulti->ActCooldown) << "the equality the trigger tests holds";
    EXPECT_NEAR(world->time().time - cooldownStart, 1.0, kFrame + 1e-6) << "ten steps, none a frame late";
}

// Each kind for its duration, and after it: what it changed is undone by its own kind.
TEST_F(UltiTest, EachKindRunsForItsDurationAndIsUndoneAfterIt)
{
    struct Case {
        const char* name;
        Ultis kind;
        float duration;
        const char* spawn;
    };
    const Case cases[] = {
        {"stat change", Ultis::StatChange, 2, ""},
        {"invincibility", Ultis::Invencibility, 3, ""},
        {"turret group", Ultis::Spawn, 2, "templates/ulti/TurretGroup"},
        {"bombs with a duration of 5 in the record", Ultis::Bombs, 5, "templates/ulti/Bomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pm->CanReciveDamage = true;
        pm->BaseMovementSpeed = 8;
        pm->Luck = 0;
        pm->ActPlayerHealth(pm->MaxPlayerHealth);
        const auto record = MakeUlti(c.kind, 4, c.duration, SpeedAndLuck(3, 2), c.spawn);
        pm->ActUlti(record);
        pm->TriggerUlti();
        ASSERT_TRUE(ulti->IsRunning() || c.kind == Ultis::Bombs);
        switch (c.kind) {
            case Ultis::StatChange:
                EXPECT_FLOAT_EQ(pm->BaseMovementSpeed, 11);
                EXPECT_EQ(pm->Luck, 2);
                break;
            case Ultis::Invencibility: {
                const int health = pm->ActPlayerHealth();
                pm->CanReciveDamage = true;  // a dash ending in the middle opens the gate again
                pm->ApplyDamage(2);
                EXPECT_EQ(pm->ActPlayerHealth(), health) << "no damage while it runs";
                break;
            }
            case Ultis::Spawn:
                ASSERT_NE(ulti->SpawnedObject.Get(), nullptr);
                EXPECT_NEAR((ulti->SpawnedObject->Position() - player->Position()).Length(), 0, 1e-4f);
                break;
            case Ultis::Bombs:
                EXPECT_FALSE(ulti->IsRunning()) << "a bomb has no duration: the cooldown starts at once";
                EXPECT_TRUE(ulti->IsCoolingDown());
                EXPECT_FLOAT_EQ(record->Duration, 5) << "the record is left as it is";
                ASSERT_NE(ulti->SpawnedObject.Get(), nullptr);
                break;
            case Ultis::none:
                break;
        }
        const uv::ObjectRef spawned = ulti->SpawnedObject;
        Seconds(c.duration + 0.05f);
        Frames(1);
        EXPECT_FALSE(ulti->IsRunning());
        EXPECT_FLOAT_EQ(pm->BaseMovementSpeed, 8);
        EXPECT_EQ(pm->Luck, 0);
        EXPECT_TRUE(pm->CanReciveDamage);
        if (c.kind == Ultis::Spawn) {
            EXPECT_FALSE(spawned) << "the turrets go with the ability";
        }
        if (c.kind == Ultis::Invencibility) {
            const int health = pm->ActPlayerHealth();
            pm->ApplyDamage(2);
            EXPECT_EQ(pm->ActPlayerHealth(), health - 2) << "damage applies again";
            Seconds(1.1f);
        }
        EXPECT_EQ(pc->CurrentStateName(), "_playerMovementState");
    }
}

// Another ability equipped while one runs: the running one ends as it began, undoing what it did
// and nothing of the new one; the new one is ready once the running one is over.
TEST_F(UltiTest, ChangingTheAbilityWhileOneRunsUndoesTheOneThatRan)
{
    struct Case {
        const char* name;
        Ultis running;
        Ultis equipped;
    };
    const Case cases[] = {
        {"stat change, then invincibility equipped", Ultis::StatChange, Ultis::Invencibility},
        {"invincibility, then a stat change equipped", Ultis::Invencibility, Ultis::StatChange},
        {"a turret group, then a stat change equipped", Ultis::Spawn, Ultis::StatChange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pm->BaseMovementSpeed = 8;
        pm->Luck = 0;
        pm->CanReciveDamage = true;
        pm->ActUlti(MakeUlti(c.running, 2, 1, SpeedAndLuck(3, 2), "templates/ulti/TurretGroup"));
        pm->TriggerUlti();
        const uv::ObjectRef spawned = ulti->SpawnedObject;
        const auto next = MakeUlti(c.equipped, 2, 1, SpeedAndLuck(5, 4), "templates/ulti/TurretGroup");
        pm->ActUlti(next);
        EXPECT_EQ(ulti->RunningUlti()->ulti, c.running);
        pm->TriggerUlti();
        EXPECT_EQ(ulti->RunningUlti()->ulti, c.running) << "one ability at a time";
        Seconds(1.1f);
        EXPECT_FALSE(ulti->IsRunning());
        EXPECT_FLOAT_EQ(pm->BaseMovementSpeed, 8) << "no buff left on, nothing taken that was not given";
        EXPECT_EQ(pm->Luck, 0);
        EXPECT_TRUE(pm->CanReciveDamage) << "no invincibility left on";
        if (c.running == Ultis::Spawn) {
            EXPECT_FALSE(spawned);
        }
        EXPECT_TRUE(ulti->IsReady()) << "the newly equipped one is ready";
        EXPECT_EQ(pm->ActUlti(), next.get());
        Seconds(1.1f);
    }
}

// A stat change running when the player dies and its object goes: the lasting stats keep nothing of
// it, whether the scene change hands the player over or the object is destroyed.
TEST_F(UltiTest, DeathDuringAStatChangeLeavesTheSavedStatsUnchanged)
{
    SessionData* session = SessionData::current();
    ASSERT_NE(session, nullptr);
    const float speed = session->MovementSpeed;
    const int32_t luck = session->Luck;
    pm->ActUlti(MakeUlti(Ultis::StatChange, 5, 30, SpeedAndLuck(3, 2)));
    pm->TriggerUlti();
    ASSERT_FLOAT_EQ(pm->BaseMovementSpeed, speed + 3);
    pm->ApplyDamage(100);
    ASSERT_TRUE(pm->IsDeath);
    pm->SavePlayerStats();  // what the scene change does first
    EXPECT_FLOAT_EQ(session->MovementSpeed, speed);
    EXPECT_EQ(session->Luck, luck);
    world->Destroy(player);
    Frames(1);
    EXPECT_FLOAT_EQ(session->MovementSpeed, speed) << "destroyed with the ability still running";
    EXPECT_EQ(session->Luck, luck);
}

// Paused while cooling down, nothing moves; the HUD's button, made again on resuming, shows the
// state the controller is in. The same while the ability itself runs.
TEST_F(UltiTest, APauseHoldsTheCooldownAndTheButtonShownAgainReadsTheController)
{
    pm->ActUlti(MakeUlti(Ultis::StatChange, 1.0f, 0.5f, SpeedAndLuck(1, 0)));
    pm->TriggerUlti();
    Seconds(0.2f);
    pm->OpenPause();
    Frames(3);
    pm->OpenPause();
    Frames(1);
    EXPECT_TRUE(ulti->IsRunning());
    EXPECT_FLOAT_EQ(Fill(), 0) << "running: shown empty after the pause";
    EXPECT_FALSE(Usable());

    ASSERT_TRUE(RunUntil([&] { return ulti->CooldownTimer >= 0.3f - 1e-5f; }, 1.0f));
    pm->OpenPause();
    Seconds(2);
    EXPECT_NEAR(ulti->CooldownTimer, 0.3f, 1e-5f) << "no cooldown while paused";
    UltiButton::ButtonFill->fillAmount = 1;  // what a button made from its template shows
    pm->OpenPause();
    Frames(1);
    EXPECT_NEAR(Fill(), 0.3f, 1e-5f);
    EXPECT_FALSE(Usable()) << "not usable before the cooldown is over";
    ASSERT_TRUE(RunUntil([&] { return ulti->IsReady(); }, 1.0f));
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_TRUE(Usable());
}

// Without an ability, or with the trigger pressed in another state than walking, nothing runs.
TEST_F(UltiTest, NoAbilityNoRun)
{
    pm->ActUlti({});
    pm->TriggerUlti();
    EXPECT_FALSE(ulti->IsRunning());
    EXPECT_EQ(pc->CurrentStateName(), "_playerMovementState");
    EXPECT_FLOAT_EQ(ulti->CooldownProgress(), 1);
}
