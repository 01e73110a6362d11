// The upgrade page: each level dearer than the last, paid in the upgrade's currency, raising what
// it names, complete at the end of its prices or of what it can raise.
#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace {

// Gives the position of the first upgrade of this kind, or -1 if the shopkeeper has none.
// SetUpgradeInfo takes a position, and looking it up keeps the test independent of the list's
// order.
int UpgradeIndex(const StoreNPC& npc, UpgradeKind kind)
{
    for (size_t i = 0; i < npc.Upgrades.size(); ++i) {
        if (npc.Upgrades[i].Kind == kind) return static_cast<int>(i);
    }
    return -1;
}

TEST_F(StoreTest, EachUpgradeLevelCostsMoreRaisesItsValueAndEndsComplete)
{
    Open();
    Click("Panel/Tabs/UpgradeTab");
    const StoreNPC& npc = *store->storeNpc;
    struct Case {
        UpgradeKind kind;
        // A function rather than a stored number, so that each check reads the current value from
        // the fixture.
        int32_t (*value)(const StoreTest&);
        // After n levels the value must be start + n x step: storage goes from 12 to 24, then 36.
        int32_t start, step;
    } const cases[] = {
        {UpgradeKind::SafeSlot, [](const StoreTest& t) { return t.inventory->ActiveSafeSlots; }, 1, 1},
        {UpgradeKind::StorageSlots, [](const StoreTest& t) { return t.holder->UnlockedSlots; }, 12, 12},
        {UpgradeKind::StoreTax, [](const StoreTest& t) { return t.pm->StoreTaxLv; }, 0, 1},
    };
    for (const Case& c : cases) {
        const int index = UpgradeIndex(npc, c.kind);
        ASSERT_GE(index, 0);
        const StoreUpgrade& upgrade = npc.Upgrades[static_cast<size_t>(index)];
        SCOPED_TRACE(upgrade.Name);
        ASSERT_EQ(c.value(*this), c.start);
        store->SetUpgradeInfo(index);
        int32_t last = 0;
        int levels = 0;
        // An empty price means that the upgrade is complete and ends the loop. As last begins at
        // 0, a first level that cost nothing would fail too.
        while (auto price = store->NextUpgradePrice(upgrade)) {
            EXPECT_GT(*price, last) << "each level dearer";
            last = *price;
            // A reference to the purse that this upgrade is paid from, so the writes below change
            // the player's own coins.
            int32_t& purse = upgrade.Currency == CurrencyType::Paid ? pm->GalacticsCoins : pm->GoldCoins;
            purse = *price - 1;
            EXPECT_FALSE(store->Upgrade()) << "one coin short";
            EXPECT_EQ(c.value(*this), c.start + levels * c.step);
            purse = *price;
            ASSERT_TRUE(store->Upgrade());
            EXPECT_EQ(purse, 0);
            ++levels;
            EXPECT_EQ(c.value(*this), c.start + levels * c.step);
            // Keeps a price list that never ended from hanging the test.
            ASSERT_LT(levels, 20);
        }
        EXPECT_EQ(levels, static_cast<int>(upgrade.Prices.size()));
        // Both purses are full, so only completion can explain the refusal.
        pm->GoldCoins = pm->GalacticsCoins = 100000;
        EXPECT_FALSE(store->Upgrade()) << "complete";
        EXPECT_EQ(c.value(*this), c.start + levels * c.step);
        // Both are emptied so that the next upgrade cannot be paid from coins left in the wrong
        // purse.
        pm->GoldCoins = pm->GalacticsCoins = 0;
    }
    EXPECT_LE(inventory->ActiveSafeSlots, static_cast<int32_t>(InventoryManager::kSafeSlots));
    EXPECT_LE(holder->UnlockedSlots, static_cast<int32_t>(PlayerStorageManager::kStorageSlots));
    EXPECT_FLOAT_EQ(store->StoreTax, npc.TaxValues.back()) << "the tax follows its level";
}

TEST_F(StoreTest, AnUpgradeNeverGoesPastWhatItRaisesWhateverItsPriceListSays)
{
    Open();
    // A copy, so that the made-up price list does not alter the StoreNPC that the store was given.
    auto npc = std::make_shared<StoreNPC>(*store->storeNpc);
    StoreUpgrade safe;
    safe.Kind = UpgradeKind::SafeSlot;
    safe.Name = "Safe slot";
    safe.Prices = {1, 2, 3, 4, 5};
    npc->Upgrades = {safe};
    store->storeNpc = uv::AssetRef<StoreNPC>{npc};
    store->SetUpgradeInfo(0);
    pm->GoldCoins = 100;
    // The whole list costs 15 of the 100 coins, so gold cannot end this loop. Only the limit on
    // safe slots stops it after 1 + 2 = 3 coins; without that limit all five levels would sell and
    // leave 85.
    while (store->Upgrade()) {
    }
    EXPECT_EQ(inventory->ActiveSafeSlots, static_cast<int32_t>(InventoryManager::kSafeSlots));
    EXPECT_EQ(pm->GoldCoins, 97) << "paid for two levels only";
}

TEST_F(StoreTest, TheUpgradeRowsShowNameLevelAndNextPrice)
{
    Open();
    Click("Panel/Tabs/UpgradeTab");
    EXPECT_EQ(Text("Panel/Upgrade/Row0/Text"), "Safe slot  (level 0)  300 gold");
    EXPECT_EQ(Text("Panel/Upgrade/Row2/Text"), "Lower tax  (level 0)  2 galactic");
    EXPECT_FALSE(Shown("Panel/Upgrade/Row3")) << "rows without an upgrade are hidden";
    Click("Panel/Upgrade/Row0");
    pm->GoldCoins = 300;
    Click("Panel/Upgrade/BuyUpgrade");
    // The level in the row counts purchases, not slots: the player starts with one slot at level
    // 0, so two slots read as level 1.
    EXPECT_EQ(inventory->ActiveSafeSlots, 2);
    EXPECT_EQ(Text("Panel/Upgrade/Row0/Text"), "Safe slot  (level 1)  900 gold");
}

}  // namespace
