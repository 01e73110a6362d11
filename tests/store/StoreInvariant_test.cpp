// Seeded random visits to the store: whatever the player presses, coins and items change only by a
// sale or a purchase, and then by exactly the price the screen showed and the units traded.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "StoreTestSupport.h"
#include "items/Ammo.h"

namespace {

// A snapshot of what a trade can change, taken before and after each step. Units are summed per
// item, so moving a stack between slots makes no difference, while a lost or extra unit does.
struct Holdings {
    int32_t gold = 0;
    int32_t galactic = 0;
    int32_t reserve = 0;
    std::map<const Item*, int> bag;
    std::map<const Item*, int> offers;
};

class StoreVisitTest : public StoreTest {
protected:
    Holdings Now() const
    {
        Holdings h;
        h.gold = pm->GoldCoins;
        h.galactic = pm->GalacticsCoins;
        h.reserve = pm->ActGlobalAmmo();
        h.bag = BagUnits();
        for (const auto& entry : store->Inventory()) {
            if (!IsEmptySlot(entry)) h.offers[entry->item.get()] += entry->stack;
        }
        return h;
    }
    // A price label with no text counts as 0, since std::stoi throws on an empty string.
    static int32_t Number(const std::string& text) { return text.empty() ? 0 : std::stoi(text); }
};

TEST_F(StoreVisitTest, CoinsAndItemsChangeOnlyByTradesAndByExactlyThePriceShown)
{
    const uv::AssetRef<Item> kinds[] = {LoadItem("ores/Lowrone"), LoadItem("ores/Sillium"), LoadItem("ores/Break"),
                                        LoadItem("consumables/HealthPotion"), LoadItem("keys/LiftKey")};
    // The potion is among the bag's kinds as well, so a purchase can add to units already held or
    // bring in a new item.
    const uv::AssetRef<Item> wares[] = {LoadItem("pickaxes/IronPickaxe"), LoadItem("consumables/HealthPotion"),
                                        LoadItem("ammo/AmmoPackSmall"), LoadItem("weapons/melee/RustySword")};
    // The order matters, because the steps below pick by index: 0 to 2 are the tabs, 3 and 4 the
    // amount, 5 sells, 6 buys and 7 buys an upgrade.
    const char* presses[] = {"Panel/Tabs/SellTab", "Panel/Tabs/BuyTab", "Panel/Tabs/UpgradeTab",
                             "Panel/Item/Amount/More", "Panel/Item/Amount/Less", "Panel/Item/SellButton",
                             "Panel/Item/BuyButton", "Panel/Upgrade/BuyUpgrade"};
    // Totals over all six seeds, compared with minimums at the end so that the test cannot pass by
    // hardly trading.
    int sales = 0, purchases = 0, refusals = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Gives 0 to n - 1, so n must be positive. Changing, adding or reordering a call shifts
        // every later choice of that seed.
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
        for (size_t i = 0; i < InventoryManager::kGeneralSlots; ++i) {
            // About a third of the slots stay empty and the others get 1 to 60 units.
            inventory->inventory[i] = pick(3) == 0 ? nullptr : Put(i, kinds[pick(5)], 1 + pick(60));
        }
        pm->GoldCoins = 200 + pick(1500);
        pm->GalacticsCoins = pick(6);
        if (canvas != nullptr) world->Destroy(canvas);
        Open();
        // Offers go in after Open, because Offer writes into the store that Open has just looked
        // up.
        for (size_t i = 0; i < 6; ++i) Offer(i, wares[pick(4)], 1 + pick(5));
        for (int step = 0; step < 120; ++step) {
            const Holdings before = Now();
            const std::string price = Text("Panel/Item/Price");
            const bool itemShown = Shown("Panel/Item");
            // The choice and the amount are read before the click, since the trade itself may
            // change them. The choice is used further down just for steps that traded.
            const auto chosen = store->ActItem();
            const int32_t amount = store->AmountToTrade;
            // Weighted towards choosing a slot and trading it, as a player does.
            const int action = pick(16);
            std::string what;
            if (action < 3) {
                what = presses[action];
            } else if (action < 5) {
                what = presses[action];
            } else if (action < 8) {
                what = "Panel/Sell/Grid/Slot" + std::to_string(pick(17));
            } else if (action < 10) {
                what = "Panel/Buy/Grid/Slot" + std::to_string(pick(6));
            } else if (action < 12) {
                what = presses[5];
            } else if (action < 14) {
                what = presses[6];
            } else if (action < 15) {
                what = "Panel/Upgrade/Row" + std::to_string(pick(3));
            } else {
                what = presses[7];
            }
            // A hidden widget is not clicked, but the step is still checked and then has to leave
            // everything unchanged.
            if (Shown(what)) Click(what);
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            const Holdings after = Now();
            // A trade is recognised by its button and a change in coins. Items that moved without
            // payment therefore fall through to the last branch and fail there.
            const bool sold = what == "Panel/Item/SellButton" && after.gold != before.gold;
            const bool bought = what == "Panel/Item/BuyButton" && (after.gold != before.gold || after.galactic != before.galactic);
            const bool upgraded = what == "Panel/Upgrade/BuyUpgrade" && (after.gold != before.gold || after.galactic != before.galactic);
            sales += sold ? 1 : 0;
            purchases += bought ? 1 : 0;
            refusals += (what == "Panel/Item/BuyButton" || what == "Panel/Item/SellButton") && !sold && !bought ? 1 : 0;
            if (sold) {
                ASSERT_TRUE(itemShown);
                EXPECT_EQ(after.gold - before.gold, Number(price)) << "paid the price shown";
                // Selling the last unit removes the item from the map, so a missing key counts as
                // 0 units left.
                const int units = before.bag.at(chosen->item.get()) - (after.bag.count(chosen->item.get()) ? after.bag.at(chosen->item.get()) : 0);
                EXPECT_EQ(units, amount);
                EXPECT_EQ(after.galactic, before.galactic);
            } else if (bought) {
                ASSERT_TRUE(itemShown);
                // The falls in both coins are added, so the check needs no knowledge of which coin
                // the item costs: 300 gold and 0 galactic match a price of 300, as 0 and 3 match a
                // price of 3.
                EXPECT_EQ((before.gold - after.gold) + (before.galactic - after.galactic), Number(price));
                const Item* item = chosen->item.get();
                const int offered = before.offers.at(item) - (after.offers.count(item) ? after.offers.at(item) : 0);
                EXPECT_EQ(offered, amount);
                const auto* ammo = dynamic_cast<const Ammo*>(item);
                if (ammo != nullptr) {
                    // Ammunition goes to the reserve instead of the bag. If one pack held 10
                    // rounds, buying 3 would have to add 30.
                    EXPECT_EQ(after.reserve - before.reserve, ammo->amount * amount);
                } else {
                    const int had = before.bag.count(item) ? before.bag.at(item) : 0;
                    // The bag counts cover the general slots alone, so bought weapons and pickaxes
                    // must land there too. at() throws if the item never arrived.
                    EXPECT_EQ(after.bag.at(item) - had, amount) << "every unit paid for is in the bag";
                }
            } else if (upgraded) {
                EXPECT_EQ(after.bag, before.bag);
                EXPECT_EQ(after.offers, before.offers);
                EXPECT_TRUE(after.gold < before.gold || after.galactic < before.galactic) << "an upgrade only costs";
            } else {
                // Everything that did not trade ends here: tabs, slot choices, amount changes and
                // refused trades.
                EXPECT_EQ(after.gold, before.gold);
                EXPECT_EQ(after.galactic, before.galactic);
                EXPECT_EQ(after.reserve, before.reserve);
                EXPECT_EQ(after.bag, before.bag);
                EXPECT_EQ(after.offers, before.offers);
            }
            for (const auto& entry : inventory->inventory) {
                if (!IsEmptySlot(entry)) {
                    ASSERT_GT(entry->stack, 0) << "no empty or negative stack left in a slot";
                }
            }
            // EXPECT failures do not stop a test, so it ends at the first bad step; later steps
            // would start from a broken state and bury the seed and step that matter.
            if (HasFailure()) return;
        }
    }
    // The visits traded, and were refused, often enough for the checks above to mean something.
    EXPECT_GT(sales, 10);
    EXPECT_GT(purchases, 5);
    EXPECT_GT(refusals, 5);
}

}  // namespace
