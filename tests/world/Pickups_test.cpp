// The player's coin and ammunition pick-ups: what they credit, what they refuse, and that a player
// object of an earlier scene stops listening, so one pick-up is credited once.
#include <gtest/gtest.h>

#include <memory>

#include "MineTestSupport.h"
#include "items/Ammo.h"
#include "items/Coins.h"
#include "platform/core/log.h"
#include "player/AmmoPickUp.h"
#include "player/CoinPickUp.h"

namespace {

using PickupTest = MineTest;

uv::AssetRef<Coins> CoinRecord(CurrencyType type, int32_t amount)
{
    auto c = std::make_shared<Coins>();
    c->coinType = type;
    c->amount = amount;
    return {c};
}

uv::AssetRef<Ammo> AmmoRecord(int32_t amount)
{
    auto a = std::make_shared<Ammo>();
    a->amount = amount;
    return {a};
}

}  // namespace

TEST_F(PickupTest, CoinsFillTheirOwnPurseAndAnUnknownCurrencyCreditsNothing)
{
    struct Case {
        CurrencyType type;
        int32_t amount;
        int32_t gold, galactic;  // added
    };
    const Case cases[] = {
        {CurrencyType::gold, 10, 10, 0},
        {CurrencyType::Paid, 3, 0, 3},
        {static_cast<CurrencyType>(7), 50, 0, 0},
    };
    for (const Case& c : cases) {
        const int32_t gold = pm->GoldCoins, galactic = pm->GalacticsCoins;
        uv::log::Capture log;
        SharedObserver()->LootItem(CoinRecord(c.type, c.amount));
        EXPECT_EQ(pm->GoldCoins - gold, c.gold) << static_cast<int>(c.type);
        EXPECT_EQ(pm->GalacticsCoins - galactic, c.galactic) << static_cast<int>(c.type);
        EXPECT_EQ(log.Contains("out of range"), c.gold == 0 && c.galactic == 0);
    }
}

TEST_F(PickupTest, AmmunitionGoesOnTopOfTheReserveEvenPastItsMaximum)
{
    pm->MaxGlobalAmmo = 100;
    pm->ActGlobalAmmo(90);
    ASSERT_EQ(pm->ActGlobalAmmo(), 90);
    SharedObserver()->LootItem(AmmoRecord(30));
    EXPECT_EQ(pm->ActGlobalAmmo(), 120);
}

TEST_F(PickupTest, APlayerOfAnEarlierSceneStopsListeningSoThePickUpIsCreditedOnce)
{
    auto io = SharedObserver();
    ASSERT_EQ(io->OnCoinsLoot.Count(), 1u);
    ASSERT_EQ(io->OnAmmoLoot.Count(), 1u);

    // Off while inactive, back when active again.
    player->SetActive(false);
    EXPECT_EQ(io->OnCoinsLoot.Count(), 0u);
    EXPECT_EQ(io->OnAmmoLoot.Count(), 0u);
    player->SetActive(true);
    EXPECT_EQ(io->OnCoinsLoot.Count(), 1u);

    // The next scene: the old player goes, a new one comes; the observer asset stays loaded.
    const uv::SceneId first = world->ActiveScene();
    const uv::SceneId next = world->CreateScene("Next");
    world->SetActiveScene(next);
    world->UnloadScene(first);
    uv::Object* second = SpawnPlayer(next);
    Frames(1);
    PlayerManager* now = second->GetComponent<PlayerManager>();
    ASSERT_EQ(PlayerManager::current(), now);
    const int32_t gold = now->GoldCoins, ammo = now->ActGlobalAmmo();
    io->LootItem(CoinRecord(CurrencyType::gold, 10));
    io->LootItem(AmmoRecord(5));
    EXPECT_EQ(now->GoldCoins, gold + 10);
    EXPECT_EQ(now->ActGlobalAmmo(), ammo + 5);
    EXPECT_EQ(io->OnCoinsLoot.Count(), 1u);
    EXPECT_EQ(io->OnAmmoLoot.Count(), 1u);
}
