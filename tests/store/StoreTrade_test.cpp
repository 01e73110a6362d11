// Selling and buying at the store: prices with the tax, what is taken and what is paid, and the
// refusals that keep coins and items whole.
#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace {

// The tax comes off the whole lot before the fraction is dropped, which the row of 7 units pins
// down: 7 x 3 less 15 % pays 17, while taxing and truncating each unit first would pay only 7 x 2
// = 14.
TEST(StorePrices, SalesPayTheTaxedPriceTruncatedAndPurchasesTheFullPrice)
{
    struct Case {
        float tax;
        int32_t sellPrice, buyPrice, units;
        StoreState page;
        int32_t price;
    } const cases[] = {
        {0.15f, 10, 40, 1, StoreState::sell, 8},  // 8.5 paid as 8
        {0.0f, 10, 40, 3, StoreState::sell, 30},
        {0.15f, 3, 40, 7, StoreState::sell, 17},  // 21 - 3.15 = 17.85
        {0.15f, 10, 40, 3, StoreState::buy, 120},  // no tax on buying
        {0.15f, 10, 40, 3, StoreState::upgrade, 0},
    };
    for (const Case& c : cases) {
        StoreController store;
        Item item;
        item.SellPrice = c.sellPrice;
        item.BuyPrice = c.buyPrice;
        // Tax, amount and page are set by hand on a bare controller, so the result depends on
        // these fields and the item alone, with no shopkeeper or panel involved.
        store.StoreTax = c.tax;
        store.AmountToTrade = c.units;
        store.ActState = c.page;
        EXPECT_EQ(store.SellPriceCalculation(item), c.price) << c.units << " at " << c.sellPrice << " tax " << c.tax;
    }
}

// The level is clamped to the table at both ends: with three rates, levels 3 and 40 read index 2,
// and -1 reads index 0.
TEST(StorePrices, ATaxLevelPastTheTableTakesTheLastRate)
{
    StoreNPC npc;
    npc.TaxValues = {0.15f, 0.1f, 0.05f};
    EXPECT_FLOAT_EQ(npc.TaxFor(0), 0.15f);
    EXPECT_FLOAT_EQ(npc.TaxFor(2), 0.05f);
    EXPECT_FLOAT_EQ(npc.TaxFor(3), 0.05f);
    EXPECT_FLOAT_EQ(npc.TaxFor(40), 0.05f);
    EXPECT_FLOAT_EQ(npc.TaxFor(-1), 0.15f);
    npc.TaxValues.clear();
    EXPECT_FLOAT_EQ(npc.TaxFor(1), 0.0f) << "no table: no tax, rather than reading past it";
}

TEST_F(StoreTest, TheTaxShownIsTheShopkeepersRateForThePlayersLevelAndPastTheTableTheLast)
{
    // Set before Open, since opening the store is what has to turn the player's level into
    // StoreTax; nothing else runs between this line and the check.
    pm->StoreTaxLv = 9;
    Open();
    EXPECT_FLOAT_EQ(store->StoreTax, 0.05f);
    EXPECT_EQ(Text("Panel/Tax"), "5 %");
}

TEST_F(StoreTest, ChoosingAStackAndSellingPartOfItPaysGoldAndLeavesTheRest)
{
    const auto ore = LoadItem("ores/Lowrone");  // sells for 3
    Put(2, ore, 20);
    Open();
    Click("Panel/Sell/Grid/Slot2");
    ASSERT_TRUE(Shown("Panel/Item"));
    EXPECT_EQ(Text("Panel/Item/Amount/Of"), "20");
    // The amount starts at 1, so six presses reach 7.
    for (int i = 0; i < 6; ++i) Click("Panel/Item/Amount/More");
    EXPECT_EQ(Text("Panel/Item/Amount/Amount"), "7");
    // 7 x 3 = 21 less 15 % is 17.85. The panel must show the same truncated 17 that the sale then
    // adds to the coins.
    EXPECT_EQ(Text("Panel/Item/Price"), "17 gold");
    Click("Panel/Item/SellButton");
    EXPECT_EQ(pm->GoldCoins, 17);
    EXPECT_EQ(inventory->inventory[2]->stack, 13);
    EXPECT_EQ(Text("Panel/Gold"), "17");
    EXPECT_FALSE(Shown("Panel/Item")) << "the sale forgets the current item";
}

TEST_F(StoreTest, DraggingAStackOntoTheWholeStackSlotSellsAllOfIt)
{
    const auto ore = LoadItem("ores/Sillium");  // sells for 8
    Put(0, ore, 12);
    Open();
    // The drop sells the full stack without the amount selector, so no amount is chosen first. The
    // exact pay of 81.6 is truncated like that of any other sale.
    Drag("Panel/Sell/Grid/Slot0", "Panel/Sell/SellAll");
    EXPECT_EQ(pm->GoldCoins, 81) << "12 x 8 = 96 less 15 %";
    EXPECT_TRUE(IsEmptySlot(inventory->inventory[0]));
    // The bag entry and the widget that draws it are checked separately, because the bag could be
    // emptied while the grid still showed the old stack.
    EXPECT_FALSE(canvas->Find("Panel/Sell/Grid/Slot0")->GetComponent<InventorySlot>()->HasItem()) << "the screen agrees";
}

TEST_F(StoreTest, AKindTheStoreDoesNotBuyIsNotSoldEvenWholeStack)
{
    const auto key = LoadItem("keys/LiftKey");
    Put(0, key, 1);
    Open();
    Click("Panel/Sell/Grid/Slot0");
    EXPECT_FALSE(canvas->Find("Panel/Item/SellButton")->GetComponent<uv::Button>()->IsInteractable());
    // Called directly because a button that is not interactable would stop a click before it got
    // here. The refusal has to hold in Sell itself, and again on the drag below, which does not
    // use the button either.
    EXPECT_FALSE(store->Sell());
    Drag("Panel/Sell/Grid/Slot0", "Panel/Sell/SellAll");
    EXPECT_EQ(pm->GoldCoins, 0);
    EXPECT_EQ(inventory->inventory[0]->stack, 1);
}

// The ore and the potion both sit at index 0 of their grids on purpose. If a choice outlived the
// page change as a bare index, it would now point at the other grid's item, and Sell or Buy would
// trade the wrong thing.
TEST_F(StoreTest, APageChangeForgetsTheCurrentItemSoNoSaleOrPurchaseReachesAnotherGrid)
{
    const auto ore = LoadItem("ores/Lowrone");
    const auto potion = LoadItem("consumables/HealthPotion");
    Put(0, ore, 10);
    Open();
    Offer(0, potion, 3);
    Click("Panel/Sell/Grid/Slot0");
    Click("Panel/Tabs/BuyTab");
    EXPECT_TRUE(IsEmptySlot(store->ActItem()));
    EXPECT_FALSE(store->Sell()) << "nothing chosen on this page";
    EXPECT_FALSE(store->Buy());
    // An offer chosen is never sold, and a bag stack never bought.
    pm->GoldCoins = 1000;
    Click("Panel/Buy/Grid/Slot0");
    // ActItemFromStore records which side the current item came from. Sell must refuse when it is
    // true and Buy when it is false, whatever the item is.
    EXPECT_TRUE(store->ActItemFromStore());
    EXPECT_FALSE(store->Sell());
    EXPECT_EQ(inventory->inventory[0]->stack, 10);
    EXPECT_EQ(pm->GoldCoins, 1000);
    // The false marks the stack as the player's own, although the buy page is still shown.
    store->SetItemStoreInfo(inventory->inventory[0], false);
    EXPECT_FALSE(store->Buy());
    EXPECT_EQ(store->Inventory()[0]->stack, 3);
    // BagUnits has one entry for each kind of item held, so a size of 1 means that only the ore is
    // there and no potion came in.
    EXPECT_EQ(BagUnits().size(), 1u);
}

TEST_F(StoreTest, ASaleIsAlwaysPricedAsASaleWhateverPageIsShown)
{
    const auto ore = LoadItem("ores/Lowrone");
    auto entry = Put(0, ore, 10);
    Open();
    store->SetItemStoreInfo(entry, false);
    store->AmountToTrade = 10;
    for (StoreState page : {StoreState::upgrade, StoreState::buy}) {
        // The page is written straight to the field instead of clicking a tab, because a tab click
        // forgets the current item and there would be nothing left to sell.
        store->ActState = page;
        pm->GoldCoins = 0;
        entry->stack = 10;
        store->SetItemStoreInfo(entry, false);
        // Set after the item is chosen, since a fresh choice starts at one unit; in the other
        // order the sale could cover 1 ore instead of 10.
        store->AmountToTrade = 10;
        ASSERT_TRUE(store->Sell());
        EXPECT_EQ(pm->GoldCoins, 25) << "30 less 15 %, not the upgrade price 0 nor the buy price";
        // The sale used up the whole stack, so the next page needs a new one, and entry has to
        // follow it or the next round would choose a stack that is no longer in the bag.
        entry = Put(0, ore, 10);
    }
}

TEST_F(StoreTest, TheAmountIsClampedToWhatTheSlotHoldsWhenTheSaleHappens)
{
    const auto ore = LoadItem("ores/Sillium");
    auto entry = Put(0, ore, 10);
    Open();
    Click("Panel/Sell/Grid/Slot0");
    store->AmountToTrade = 10;
    // The amount stays at 10 while the stack drops to 4, so Sell must compare the two again at the
    // moment of sale. Trusting the earlier choice would pay for 10 and leave -6 in the slot.
    entry->stack = 4;  // units left the stack after the amount was chosen
    ASSERT_TRUE(store->Sell());
    EXPECT_EQ(pm->GoldCoins, 27) << "4 x 8 = 32 less 15 %";
    EXPECT_TRUE(IsEmptySlot(inventory->inventory[0])) << "emptied, never negative";
}

TEST_F(StoreTest, BuyingWithExactlyEnoughGoldLeavesNoneAndPutsTheItemInTheBag)
{
    const auto pickaxe = LoadItem("pickaxes/IronPickaxe");  // 220 gold
    Open();
    Offer(0, pickaxe, 1);
    Click("Panel/Tabs/BuyTab");
    // Exactly the price: a check that asked for more gold than the price, rather than at least the
    // price, would refuse here.
    pm->GoldCoins = 220;
    Click("Panel/Buy/Grid/Slot0");
    EXPECT_EQ(Text("Panel/Item/Price"), "220 gold");
    EXPECT_FALSE(Shown("Panel/Item/Amount")) << "a pickaxe never stacks: no amount selector";
    Click("Panel/Item/BuyButton");
    EXPECT_EQ(pm->GoldCoins, 0);
    EXPECT_EQ(BagUnits()[pickaxe.get()], 1);
    EXPECT_TRUE(IsEmptySlot(store->Inventory()[0])) << "the offer is gone";
    EXPECT_EQ(Text("Panel/Gold"), "0");
}

TEST_F(StoreTest, RefusedPurchasesSayWhyAndChangeNothing)
{
    const auto potion = LoadItem("consumables/HealthPotion");  // 25 each, stacks to 10
    const auto ore = LoadItem("ores/Lowrone");
    // Each refused row fails for one reason only. Two potions cost 50, so 49 is one coin short,
    // and the 500 in the other purse shows that the currencies never stand in for each other.
    struct Case {
        const char* what;
        CurrencyType currency;
        int32_t gold, galactic, units, freeSlots, potionsHeld;
        const char* error;  // none: the purchase goes through
    } const cases[] = {
        {"too little gold", CurrencyType::gold, 49, 500, 2, 1, 0, "Panel/Errors/NoGold"},
        {"too few galactic coins", CurrencyType::Paid, 500, 49, 2, 1, 0, "Panel/Errors/NoGalactic"},
        {"galactic coins enough", CurrencyType::Paid, 0, 50, 2, 1, 0, nullptr},
        {"no empty slot", CurrencyType::gold, 500, 0, 1, 0, 0, "Panel/Errors/NoRoom"},
        {"more than fits on the stack held", CurrencyType::gold, 500, 0, 3, 0, 9, "Panel/Errors/NoRoom"},
        {"what fits on the stack held", CurrencyType::gold, 500, 0, 1, 0, 9, nullptr},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first freeSlots slots are emptied and the rest filled with 99 ore, which leaves a
        // potion no place but an empty slot or a potion stack already held.
        for (size_t i = 0; i < InventoryManager::kGeneralSlots; ++i) {
            inventory->inventory[i] = static_cast<int>(i) < c.freeSlots ? nullptr : std::make_shared<InventoryItem>(ore, static_cast<int32_t>(i), 99);
        }
        // Comes after the loop so that the ore cannot overwrite it. With 9 held and a limit of 10,
        // one more potion fits, but three would make 12.
        if (c.potionsHeld > 0) Put(16, potion, c.potionsHeld);
        store->BuyCurrency = c.currency;
        pm->GoldCoins = c.gold;
        pm->GalacticsCoins = c.galactic;
        // The offer is renewed in each round because a purchase that goes through takes units from
        // it.
        Offer(0, potion, 5);
        Click("Panel/Tabs/BuyTab");
        Click("Panel/Buy/Grid/Slot0");
        for (int i = 1; i < c.units; ++i) Click("Panel/Item/Amount/More");
        // Taken after the bag is set up and just before the click, so any difference can only come
        // from the purchase.
        const auto before = BagUnits();
        Click("Panel/Item/BuyButton");
        if (c.error != nullptr) {
            EXPECT_TRUE(Shown(c.error));
            EXPECT_EQ(pm->GoldCoins, c.gold);
            EXPECT_EQ(pm->GalacticsCoins, c.galactic);
            EXPECT_EQ(BagUnits(), before);
            EXPECT_EQ(store->Inventory()[0]->stack, 5);
        } else {
            const int32_t paid = 25 * c.units;
            EXPECT_EQ(c.currency == CurrencyType::Paid ? c.galactic - pm->GalacticsCoins : c.gold - pm->GoldCoins, paid);
            EXPECT_EQ(BagUnits()[potion.get()], c.potionsHeld + c.units);
            EXPECT_EQ(store->Inventory()[0]->stack, 5 - c.units);
            for (const auto& entry : inventory->inventory) {
                if (!IsEmptySlot(entry)) {
                    EXPECT_LE(entry->stack, entry->item->MaxStack) << "no stack past MaxStack";
                }
            }
        }
    }
}

TEST_F(StoreTest, AmmunitionBoughtGoesToTheReserveAndNeedsNoSlot)
{
    const auto pack = LoadItem("ammo/AmmoPackSmall");  // 12 rounds, 30 gold
    const auto ore = LoadItem("ores/Lowrone");
    // With the general slots full of ore, an ordinary item would be refused for lack of room.
    for (size_t i = 0; i < InventoryManager::kGeneralSlots; ++i) Put(i, ore, 99);
    Open();
    Offer(0, pack, 3);
    const int32_t reserve = pm->ActGlobalAmmo();
    pm->GoldCoins = 60;
    Click("Panel/Tabs/BuyTab");
    Click("Panel/Buy/Grid/Slot0");
    Click("Panel/Item/Amount/More");
    Click("Panel/Item/BuyButton");
    // Two packs of 12 rounds add 24 for 60 gold. The reserve is compared with its earlier reading,
    // so the test does not depend on what the player starts with.
    EXPECT_EQ(pm->ActGlobalAmmo(), reserve + 24);
    EXPECT_EQ(pm->GoldCoins, 0);
    EXPECT_EQ(store->Inventory()[0]->stack, 1);
}

// Run on a controller without a panel, so the wrapping is shown to belong to its methods and not
// to the buttons: with a count of 5 the amount goes 1, 5, 1, 2.
TEST(StoreAmount, TheAmountButtonsWrapAtBothEnds)
{
    StoreController store;
    auto entry = std::make_shared<InventoryItem>(LoadItem("ores/Lowrone"), 0, 5);
    store.SetItemStoreInfo(entry, false);
    EXPECT_EQ(store.AmountToTrade, 1);
    store.RemoveAmountFromTrade();
    EXPECT_EQ(store.AmountToTrade, 5) << "below 1 wraps to the count";
    store.AddAmountToTrade();
    EXPECT_EQ(store.AmountToTrade, 1) << "past the count wraps to 1";
    store.AddAmountToTrade();
    EXPECT_EQ(store.AmountToTrade, 2);
}

TEST_F(StoreTest, WithThePadTheOfferChosenStaysChosenWhileTheFocusPassesOtherOffersToBuy)
{
    const auto potion = LoadItem("consumables/HealthPotion");  // 25 gold
    const auto tonic = LoadItem("consumables/StaminaTonic");
    Open();
    Click("Panel/Tabs/BuyTab");
    Offer(0, potion, 3);
    Offer(1, tonic, 3);
    // The offers are put in after the buy page is already shown, unlike in the other purchase
    // tests, so the slots are refreshed by hand before the pad uses them.
    store->UpdateSlots();
    pm->GoldCoins = 100;
    auto* first = canvas->Find("Panel/Buy/Grid/Slot0")->GetComponent<uv::Selectable>();
    ASSERT_TRUE(uv::ui::SetFocus(*world, first));
    Frames(1);
    uv::ui::Submit(*world);
    Frames(1);
    ASSERT_EQ(store->ActItem()->item.get(), potion.get());
    // Right passes over the tonic on the way to the panel; the potion stays the current item.
    uv::ui::Navigate(*world, uv::ui::MoveDirection::Right);
    Frames(2);
    // Makes sure that the focus really reached the tonic; had it stayed on the potion, the next
    // check would pass without proving anything.
    ASSERT_EQ(uv::ui::Focused(*world), canvas->Find("Panel/Buy/Grid/Slot1")->GetComponent<uv::Selectable>());
    EXPECT_EQ(store->ActItem()->item.get(), potion.get()) << "the focus alone chooses nothing in the store";
    auto* buy = canvas->Find("Panel/Item/BuyButton")->GetComponent<uv::Selectable>();
    ASSERT_TRUE(uv::ui::SetFocus(*world, buy));
    Frames(1);
    uv::ui::Submit(*world);
    Frames(1);
    // One potion at 25 leaves 75 of the 100.
    EXPECT_EQ(pm->GoldCoins, 75);
    EXPECT_EQ(BagUnits()[potion.get()], 1);
}

}  // namespace
