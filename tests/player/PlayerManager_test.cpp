// The player's stats: hits and the protection after them, death and the death screen, the fall,
// the heart rows, stamina regeneration, the reserve ammunition, stat modifiers, the pet across
// scenes and the pause toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "flow/PauseManager.h"
#include "flow/UIManager.h"
#include "items/PlayerPets.h"
#include "platform/ui/ui.h"
#include "player/PlayerHud.h"
#include "progress/SessionData.h"

namespace {

// Counts the children that will remain once the frame is over. A destroyed object stays in
// Children() until the frame ends, so null entries and those with IsDestroying() set are skipped
// and a row can be checked right after it was changed.
int LiveChildren(const uv::RectTransform* row)
{
    int n = 0;
    const uv::Object& o = row->GetObject();
    for (size_t i = 0; i < o.Children().size(); ++i) {
        if (o.Child(i) != nullptr && !o.Child(i)->IsDestroying()) ++n;
    }
    return n;
}

// Builds the pet in memory and hands it over in a shared reference, so a test picks its own
// modifiers and needs no pet data. Two calls give two different pets even with equal modifiers.
uv::AssetRef<PlayerPets> Pet(std::vector<StatsModifier> modifiers)
{
    auto pet = std::make_shared<PlayerPets>();
    pet->PetModifiers = std::move(modifiers);
    return uv::AssetRef<PlayerPets>{pet};
}

}  // namespace

TEST_F(PlayerTest, AHitEntersTheDamageStateReturnsToMovementAtHalfTheProtectionAndIgnoresASecondHit)
{
    pc->EnterMovementState();
    pm->MaxPlayerHealth = 6;
    pm->ActPlayerHealth(4);
    // One second of protection puts the return to movement at 0.5 s and the end of the protection
    // at 1 s. The checks sit 0.05 s before and after each of these: 0.45, 0.55, 0.95 and 1.05 s.
    pm->InvencibilityTime = 1;

    // 4 - 3 leaves one point, so this hit does not kill, while a second one let through by mistake
    // would.
    pm->ApplyDamage(3);
    EXPECT_EQ(pm->ActPlayerHealth(), 1);
    EXPECT_EQ(pc->ActState(), pc->_playerDamage.get());
    EXPECT_EQ(pm->PrevState, pc->_playerMovementState.get());
    EXPECT_FALSE(pm->CanReciveDamage);

    Seconds(0.3f);
    pm->ApplyDamage(3);
    EXPECT_EQ(pm->ActPlayerHealth(), 1) << "a second hit while protected is ignored";
    Seconds(0.15f);
    EXPECT_EQ(pc->ActState(), pc->_playerDamage.get()) << "0.45 s after the hit";
    Seconds(0.1f);
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get()) << "0.55 s after the hit";
    // Movement is back but the protection is not over: the state and the flag end at different
    // times.
    EXPECT_FALSE(pm->CanReciveDamage);
    Seconds(0.4f);
    EXPECT_FALSE(pm->CanReciveDamage) << "0.95 s after the hit";
    Seconds(0.1f);
    EXPECT_TRUE(pm->CanReciveDamage) << "1.05 s after the hit";
    // A hit that lands shows that the flag is really obeyed again: 1 - 1 = 0, which is death.
    pm->ApplyDamage(1);
    EXPECT_TRUE(pm->IsDeath);
    EXPECT_EQ(pm->ActPlayerHealth(), 0);
}

TEST_F(PlayerTest, HealthAtZeroRunsTheDeathSequenceAndTheDeathScreenFollowsThreeSecondsLater)
{
    pc->EnterMovementState();
    // Puts a known canvas up first, so that the later "CleanUI" can only come from the death.
    UIManager::current()->Load("OnScreenJoystick");
    // The two purses hold different amounts, so a mix-up between them on the way to the session
    // would show.
    pm->GoldCoins = 42;
    pm->GalacticsCoins = 3;
    int notices = 0;
    pm->OnPlayerDeath.AddListener([&notices] { ++notices; });
    ASSERT_NE(pm->DeathCanvas.Get(), nullptr);
    EXPECT_FALSE(pm->DeathCanvas->ActiveSelf());

    // Damage equal to the current health takes it to exactly zero. Everything up to the session
    // coins is then checked without advancing time, so it has to happen within this call.
    pm->ApplyDamage(pm->ActPlayerHealth());
    EXPECT_TRUE(pm->IsDeath);
    EXPECT_EQ(pm->ActPlayerHealth(), 0);
    EXPECT_EQ(pc->ActState(), pc->_playerDeath.get());
    EXPECT_FALSE(pm->Hud()->HUDCanvas->ActiveSelf());
    EXPECT_EQ(UIManager::current()->CanvasName, "CleanUI");
    EXPECT_EQ(SessionData::current()->GoldCoins, 42);
    EXPECT_EQ(SessionData::current()->GalacticCoins, 3);

    // 2.9 s and then 3.1 s after the death enclose the three-second wait. The notice goes out with
    // the screen, not with the death itself.
    Seconds(2.9f);
    EXPECT_FALSE(pm->DeathCanvas->ActiveSelf());
    EXPECT_EQ(notices, 0);
    Seconds(0.2f);
    EXPECT_TRUE(pm->DeathCanvas->ActiveSelf());
    EXPECT_EQ(notices, 1);

    // Protection is lifted and health is given back by hand, so that only IsDeath is left to
    // refuse the hit.
    pm->CanReciveDamage = true;
    pm->ActPlayerHealth(4);
    pm->ApplyDamage(1);
    EXPECT_EQ(pm->ActPlayerHealth(), 4) << "the dead take no damage";
}

TEST_F(PlayerTest, AFallSlidesIntoTheHoleDiesAtTheBottomAndShowsOneDeathScreen)
{
    pc->EnterMovementState();
    int notices = 0;
    pm->OnPlayerDeath.AddListener([&notices] { ++notices; });
    // A slide of 1 unit at speed 2 lasts 0.5 s, so the checks at 0.3 s and 0.6 s fall before and
    // after its end.
    pc->_playerFall->FallSpeed = 2;
    pc->_playerFall->FallDistance = 1;
    pc->MovementDirection = {1, 0};

    // A dash carries the player over a hole: FallMovement has to leave the dash state alone.
    pc->ActState(pc->_playerDash.get());
    pm->FallMovement();
    EXPECT_EQ(pc->ActState(), pc->_playerDash.get()) << "no fall during a dash";
    Seconds(0.5f);  // the dash ends
    ASSERT_EQ(pc->ActState(), pc->_playerMovementState.get());

    const float startX = player->Position().x;
    // Set again after the state changes, because the slide is measured along x from startX.
    pc->MovementDirection = {1, 0};
    pm->FallMovement();
    EXPECT_EQ(pc->ActState(), pc->_playerFall.get());
    // IsDeath is already set when the slide starts, while the death state comes only at the
    // bottom. The count at the end makes sure that these two steps do not give two notices.
    EXPECT_TRUE(pm->IsDeath);
    EXPECT_TRUE(pc->_playerFall->PlayerCollision->IsTrigger());
    Seconds(0.3f);
    EXPECT_NE(pc->ActState(), pc->_playerDeath.get()) << "still sliding";
    Seconds(0.3f);
    EXPECT_EQ(pc->ActState(), pc->_playerDeath.get());
    // The slide advances in steps and may end a little past or short of FallDistance; at speed 2
    // the tolerance of 0.15 is worth 0.075 s.
    EXPECT_NEAR(player->Position().x - startX, 1.0f, 0.15f);

    // The death came about 0.5 s into the fall and 0.6 s have passed, so this reaches 3.6 s, just
    // beyond the three-second wait.
    Seconds(3);
    EXPECT_TRUE(pm->DeathCanvas->ActiveSelf());
    EXPECT_EQ(notices, 1) << "one death notice for one fall";
}

TEST_F(PlayerTest, HeartRowsHoldOneHeartPerTwoPointsOfMaximumHealth)
{
    struct Case {
        int from;
        int to;
        int hearts;
    };
    // An odd point gives no heart: 7 / 2 is 3 and 1 / 2 is 0. The rows have to shrink, grow and
    // become empty.
    const std::vector<Case> cases = {{10, 7, 3}, {10, 6, 3}, {4, 12, 6}, {6, 1, 0}};
    for (const Case& c : cases) {
        pm->MaxPlayerHealth = c.from;
        pm->UpdateHearthContainers();
        // Lets the hearts removed by the first update go, so that the second update starts from a
        // settled row.
        Frames(1);
        pm->MaxPlayerHealth = c.to;
        pm->UpdateHearthContainers();
        const PlayerHud& hud = *pm->Hud();
        // The current, delayed and empty hearts lie over one another, so all three rows need the
        // same count and width.
        for (uv::RectTransform* row : {hud.HealthParent.Get(), hud.DelayHealthParent.Get(), hud.EmptyHealthParent.Get()}) {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(LiveChildren(row), c.hearts) << c.from << " -> " << c.to;
            // Each heart is 50 wide, so three hearts need 150. The width must be right at once,
            // without counting hearts that are still being destroyed.
            EXPECT_FLOAT_EQ(row->sizeDelta.x, c.hearts * 50.0f) << c.from << " -> " << c.to;
        }
        // After a frame the plain child count must match too, which shows that surplus hearts are
        // destroyed and not just hidden.
        Frames(1);
        EXPECT_EQ(pm->Hud()->HealthParent->GetObject().Children().size(), static_cast<size_t>(c.hearts))
            << "after the frame " << c.from << " -> " << c.to;
    }
}

TEST_F(PlayerTest, HealthBarsFollowHealthAndTheDelayedBarCatchesUpAfterItsWait)
{
    pm->MaxPlayerHealth = 10;
    pm->ActPlayerHealth(10);
    pm->UpdateHearthContainers();
    // Gives the delayed bar time to settle at full, so that the fall measured below starts from 1.
    Seconds(1.5f);
    ASSERT_FLOAT_EQ(pm->Hud()->DelayHealthBar->fillAmount, 1.0f);
    pm->InvencibilityTime = 0.1f;
    // 10 - 3 = 7 of 10 points, so the front bar shows 0.7 in the same call.
    pm->ApplyDamage(3);
    EXPECT_FLOAT_EQ(pm->Hud()->HealthBar->fillAmount, 0.7f);
    // At 0.9 s the delayed bar still shows the old fill, and at 1.3 s it has arrived, so both the
    // wait and the catching up must fit between these.
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(pm->Hud()->DelayHealthBar->fillAmount, 1.0f) << "waits delayBarsStart";
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(pm->Hud()->DelayHealthBar->fillAmount, 0.7f) << "caught up";

    pm->Heal(2);
    EXPECT_EQ(pm->ActPlayerHealth(), 9);
    EXPECT_FLOAT_EQ(pm->Hud()->HealthBar->fillAmount, 0.9f);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(pm->Hud()->DelayHealthBar->fillAmount, 0.9f) << "a higher fill is taken at once";
}

TEST_F(PlayerTest, LoweringMaximumHealthBelowTheCurrentHealthCanKill)
{
    pm->MaxPlayerHealth = 2;
    pm->ActPlayerHealth(2);
    // The argument counts hearts of two points: the maximum goes from 2 to 0 and pulls the current
    // health down with it. That has to run the same death as a hit, though no damage was applied.
    pm->IncreaseMaxHealth(-1);
    EXPECT_EQ(pm->ActPlayerHealth(), 0);
    EXPECT_TRUE(pm->IsDeath);
    EXPECT_EQ(pc->ActState(), pc->_playerDeath.get());
}

TEST_F(PlayerTest, StaminaRegeneratesAfterItsDelayAndASecondUseRestartsTheWait)
{
    pm->MaxPlayerStamina = 100;
    pm->ActPlayerStamina(100);
    // The wait is 1 s after the last use, then 5 points come back every 0.1 s.
    pm->DelayStaminaRegeneration = 1;
    pm->StaminaRegenAmmount = 5;
    pm->StaminaRegenDelayTime = 0.1f;

    pm->ReduceStamina(30);
    EXPECT_EQ(pm->ActPlayerStamina(), 70);
    EXPECT_FLOAT_EQ(pm->Hud()->StaminaBar->fillAmount, 0.7f);
    Seconds(0.9f);
    EXPECT_EQ(pm->ActPlayerStamina(), 70);
    // Used again 0.9 s into the first wait. The next check is 1.8 s after the first use, when
    // stamina would already be rising if the wait had not been restarted.
    pm->ReduceStamina(10);
    Seconds(0.9f);
    EXPECT_EQ(pm->ActPlayerStamina(), 60) << "the second use restarted the wait";
    // 1.05 s after the second use one or two portions may have arrived, depending on how the
    // frames fall: 60 + 5 = 65 or 60 + 10 = 70.
    Seconds(0.15f);
    EXPECT_GE(pm->ActPlayerStamina(), 65);
    EXPECT_LE(pm->ActPlayerStamina(), 70);
    // The missing 40 points take 8 portions, about 0.8 s. The rest of the second shows that
    // regeneration stops at the maximum.
    Seconds(1);
    EXPECT_EQ(pm->ActPlayerStamina(), 100);
    EXPECT_FLOAT_EQ(pm->Hud()->StaminaBar->fillAmount, 1.0f);

    // More than there is left: stamina stops at 0 and does not go negative.
    pm->ReduceStamina(500);
    EXPECT_EQ(pm->ActPlayerStamina(), 0);
}

TEST_F(PlayerTest, ReserveAmmunitionTakesPickupsAboveTheLimitAndClampsADecrease)
{
    pm->MaxGlobalAmmo = 100;
    struct Case {
        int value;
        int reserve;
    };
    pm->ChangeAmmo(90);
    // The order matters, since each value is compared with the reserve left by the row before. 90
    // to 120 is a rise and may pass the limit of 100; 120 to 115 is a decrease and is cut to 100;
    // -5 ends at 0.
    const std::vector<Case> cases = {{120, 120}, {115, 100}, {40, 40}, {-5, 0}};
    for (const Case& c : cases) {
        pm->ChangeAmmo(c.value);
        EXPECT_EQ(pm->ActGlobalAmmo(), c.reserve) << c.value;
        EXPECT_EQ(pm->Hud()->GlobalAmmoText->text, std::to_string(c.reserve)) << c.value;
    }
    EXPECT_EQ(pm->Hud()->GunAmmoText->text, "--") << "no ranged weapon in hand";
}

TEST_F(PlayerTest, WithoutItsHudThePlayerKeepsItsNumbersAndShowsNothing)
{
    pc->EnterMovementState();
    pm->MaxPlayerHealth = 10;
    pm->ActPlayerHealth(10);
    pm->MaxPlayerStamina = 100;
    pm->ActPlayerStamina(100);
    // Taken while the HUD still exists, because Hud() is null afterwards. Only the HUD component
    // is destroyed, so the image stays and can show whether anything still writes to it.
    uv::Image* healthBar = pm->Hud()->HealthBar.Get();
    ASSERT_NE(healthBar, nullptr);
    const float shownHealth = healthBar->fillAmount;
    world->Destroy(pm->Hud());
    Frames(1);
    ASSERT_EQ(pm->Hud(), nullptr);

    pm->ApplyDamage(3);
    EXPECT_EQ(pm->ActPlayerHealth(), 7);
    pm->Heal(1);
    EXPECT_EQ(pm->ActPlayerHealth(), 8);
    // One heart is two points: 10 + 2 = 12.
    pm->IncreaseMaxHealth(1);
    EXPECT_EQ(pm->MaxPlayerHealth, 12);
    pm->ReduceStamina(40);
    EXPECT_EQ(pm->ActPlayerStamina(), 60);
    pm->ChangeAmmo(0);
    EXPECT_EQ(pm->ActGlobalAmmo(), 0);
    pm->ChangeAmmo(10);
    EXPECT_EQ(pm->ActGlobalAmmo(), 10);
    pm->UpdateAmmoBar();
    pm->UpdateAmmoContainers();
    // The first call pauses and the second resumes. Both have to work without a HUD, and time must
    // run again for the regeneration below.
    pm->OpenPause();
    pm->OpenPause();
    Seconds(3);
    EXPECT_EQ(pm->ActPlayerStamina(), 100) << "regeneration runs without the bar";
    EXPECT_FLOAT_EQ(healthBar->fillAmount, shownHealth) << "the canvas is no longer driven";
}

TEST_F(PlayerTest, StatModifiersApplyAndRemoveByTheirKind)
{
    using Type = StatsModifier::TypeModify;
    struct Case {
        PlayerStats stat;
        Type type;
        float value;
        float applied;  // the stat with the modifier applied, from the values set below
    };
    // suma adds and resta subtracts: a speed of 8 becomes 10 or 6. Health is counted in whole
    // hearts: 1.8 becomes one heart, so 10 points become 12, not 13.
    const std::vector<Case> cases = {
        {PlayerStats::MovSpeed, Type::suma, 2, 10},          {PlayerStats::MovSpeed, Type::resta, 2, 6},
        {PlayerStats::DashDistance, Type::suma, 1.5f, 7.5f}, {PlayerStats::InvencibilityTime, Type::resta, 0.25f, 0.75f},
        {PlayerStats::PlayerStamina, Type::suma, 15, 115},   {PlayerStats::StaminaRegen, Type::resta, 3, 2},
        {PlayerStats::Luck, Type::suma, 1, 2},               {PlayerStats::PlayerHealth, Type::suma, 1.8f, 12},
    };
    // Reads the field behind each stat as a float, so that whole-number and fractional stats share
    // one table. A stat added to the cases needs its own branch here, or it reads as 0.
    const auto read = [this](PlayerStats s) -> float {
        switch (s) {
            case PlayerStats::MovSpeed: return pm->BaseMovementSpeed;
            case PlayerStats::DashDistance: return pm->DashDistance;
            case PlayerStats::InvencibilityTime: return pm->InvencibilityTime;
            case PlayerStats::PlayerStamina: return static_cast<float>(pm->MaxPlayerStamina);
            case PlayerStats::StaminaRegen: return static_cast<float>(pm->StaminaRegenAmmount);
            case PlayerStats::Luck: return static_cast<float>(pm->Luck);
            case PlayerStats::PlayerHealth: return static_cast<float>(pm->MaxPlayerHealth);
            default: return 0;
        }
    };
    for (const Case& c : cases) {
        // All stats are set again for each case, because the applied values in the table are
        // worked out from exactly these.
        pm->BaseMovementSpeed = 8;
        pm->DashDistance = 6;
        pm->InvencibilityTime = 1;
        pm->MaxPlayerStamina = 100;
        pm->StaminaRegenAmmount = 5;
        pm->Luck = 1;
        pm->MaxPlayerHealth = 10;
        pm->ActPlayerHealth(10);
        const float before = read(c.stat);
        const std::vector<StatsModifier> mods = {{c.stat, c.type, c.value}};
        pm->UpdatePlayerStats(mods, true);
        EXPECT_FLOAT_EQ(read(c.stat), c.applied) << static_cast<int>(c.stat);
        // Passing false reverses the same list: what suma added is subtracted and what resta took
        // is given back.
        pm->UpdatePlayerStats(mods, false);
        EXPECT_NEAR(read(c.stat), before, 1e-5f) << static_cast<int>(c.stat) << " removed";
    }
    // Whole-number stats keep the whole part of the result.
    pm->MaxPlayerStamina = 100;
    // 100 + 15.7 = 115.7, of which 115 is kept.
    pm->UpdatePlayerStats({{PlayerStats::PlayerStamina, Type::suma, 15.7f}}, true);
    EXPECT_EQ(pm->MaxPlayerStamina, 115);
    pm->ActPlayerHealth(10);
    pm->UpdatePlayerStats({{PlayerStats::PlayerHealth, Type::suma, 1}}, true);
    EXPECT_EQ(pm->ActPlayerHealth(), 12) << "a heart more heals by its two points";
    // Removing a resta of 2 from 5 adds it back: 5 + 2 = 7.
    EXPECT_FLOAT_EQ(PlayerManager::UpdateStat(5, 2, Type::resta, false), 7);
}

TEST_F(PlayerTest, EquippingAPetAppliesItsModifiersOnceAndTakingItOffRemovesThem)
{
    pm->BaseMovementSpeed = 8;
    pm->Luck = 1;
    auto fast = Pet({{PlayerStats::MovSpeed, StatsModifier::TypeModify::suma, 2}});
    auto lucky = Pet({{PlayerStats::Luck, StatsModifier::TypeModify::suma, 3}});
    pm->ActPet(fast);
    pm->ActPet(fast);
    EXPECT_FLOAT_EQ(pm->BaseMovementSpeed, 10) << "the same pet again changes nothing";
    // The old pet's modifiers go before the new ones count: speed 10 - 2 = 8 and luck 1 + 3 = 4.
    pm->ActPet(lucky);
    EXPECT_FLOAT_EQ(pm->BaseMovementSpeed, 8);
    EXPECT_EQ(pm->Luck, 4);
    // An empty reference takes the pet off, and its luck goes with it: 4 - 3 = 1.
    pm->ActPet({});
    EXPECT_EQ(pm->Luck, 1);
    EXPECT_EQ(pm->ActPet(), nullptr);
}

TEST_F(PlayerTest, ThePetsSpeedAndLuckDoNotGrowFromSceneToScene)
{
    auto pet = Pet({{PlayerStats::MovSpeed, StatsModifier::TypeModify::suma, 2},
                    {PlayerStats::Luck, StatsModifier::TypeModify::suma, 1}});
    SessionData& session = *SessionData::current();
    session.MovementSpeed = 8;
    session.Luck = 1;
    // The fixture's player has to go first, so that the one spawned in the loop becomes the
    // current one. From here on player, pc and pm must not be used.
    world->Destroy(player);
    Frames(1);
    for (int scene = 0; scene < 3; ++scene) {
        uv::SpawnOptions options;
        // Spawned inactive so that DefaultPet is in place before activation, which is when the pet
        // is equipped.
        options.inactive = true;
        uv::Object* next = Spawn("templates/player/Player", options);
        next->GetComponent<PlayerManager>()->DefaultPet = pet;
        next->SetActive(true);
        PlayerManager* now = next->GetComponent<PlayerManager>();
        ASSERT_EQ(PlayerManager::current(), now);
        // 8 from the session plus 2 from the pet. If the pet's share were saved with the speed,
        // the next scenes would start higher and show 12 and then 14.
        EXPECT_FLOAT_EQ(now->BaseMovementSpeed, 10) << "scene " << scene;
        EXPECT_EQ(now->Luck, 2) << "scene " << scene;
        now->GoldCoins += 5;
        // Activating the same object again must not stack the pet once more either.
        next->SetActive(false);
        next->SetActive(true);
        EXPECT_FLOAT_EQ(now->BaseMovementSpeed, 10) << "scene " << scene << " reactivated";
        world->Destroy(next);
        // The session is read after this frame, once the player is gone: it must hold the speed
        // and luck without the pet, 8 and 1.
        Frames(1);
        EXPECT_FLOAT_EQ(session.MovementSpeed, 8) << "scene " << scene;
        EXPECT_EQ(session.Luck, 1) << "scene " << scene;
    }
    // Three scenes with 5 coins each, added to what the session carried from the one before.
    EXPECT_EQ(session.GoldCoins, 15) << "the purse is carried over";
}

TEST_F(PlayerTest, PauseStopsTimeAndTheMenusResumeReturnsToMovement)
{
    pc->EnterMovementState();
    pm->OpenPause();
    EXPECT_TRUE(pm->isPause);
    EXPECT_EQ(pc->ActState(), pc->_PauseState.get());
    EXPECT_EQ(world->time().timeScale, 0.0f);
    EXPECT_FALSE(pm->Hud()->HUDCanvas->ActiveSelf());
    Frames(2);  // the menu's canvas replaces the old one at the end of the frame
    EXPECT_EQ(UIManager::current()->CanvasName, "PauseMenu");

    // The menu's resume control closes the pause through the player.
    auto* menu = UIManager::current()->ActCanvas->GetComponentInChildren<PauseManager>();
    ASSERT_NE(menu, nullptr);
    // The state, the time scale and the HUD must be back within this call; only the canvas needs
    // frames, which still run while the time scale is 0.
    menu->UnPause();
    EXPECT_FALSE(pm->isPause);
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get());
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_TRUE(pm->Hud()->HUDCanvas->ActiveSelf());
    Frames(2);
    EXPECT_EQ(UIManager::current()->CanvasName, "OnScreenJoystick");
}
