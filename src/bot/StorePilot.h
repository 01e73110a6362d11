#pragma once
// One visit to the store, played on the open store screen as a player with a pad plays it: on the
// sell page every stack of ore and every pickaxe no better than the one in hand is chosen with
// Submit on its slot (which picks it up) and put down on the whole-stack sell slot with Submit; on
// the buy page the offer ShopChoice names is chosen with Submit and bought with the Buy button,
// again and again while the gold lasts; then Cancel closes the store. Tabs and buttons are pressed
// through the focus (MenuPilot). What the screen shows is read to decide: the slots, the coins and
// the offers' prices. A visit that gets stuck is closed after a while.
#include <string>
#include <vector>

#include "bot/ShopChoice.h"

namespace uv {
class World;
}
class BotPad;
class MenuPilot;
class StoreObject;
class StoreController;
class Item;

class StorePilot {
public:
    /// A new visit, the store just opened.
    void Begin(double now, int gold);
    /// One frame of the visit; true once the store is closed again.
    bool Step(uv::World& world, BotPad& pad, MenuPilot& menu, StoreObject& store, double now);
    /// "store: sold 43 ore for 118 gold, bought Item_IronPickaxe_Name for 250 gold (gold 31 -> 149)".
    std::string Line() const;
    /// The pickaxe bought on this visit (to put in the pickaxe slot), or none.
    const Item* BoughtPickaxe() const { return boughtPickaxe_; }
    /// What the store showed: the price of the next pickaxe above the one in hand (0: none on
    /// offer) and its tax rate.
    int GoalPrice() const { return goalPrice_; }
    float Tax() const { return tax_; }

private:
    enum class Phase { Sell, Buy, Close };
    void SellStep(uv::World& world, BotPad& pad, MenuPilot& menu, StoreController& store, double now);
    void BuyStep(uv::World& world, BotPad& pad, MenuPilot& menu, StoreController& store, double now);
    /// Presses the tab whose label reads `name` when its page is not the one shown.
    /// The sell page is done: counts what left the bag and what it paid.
    void EndSales();
    bool OnPage(uv::World& world, BotPad& pad, MenuPilot& menu, StoreController& store, int page, const char* name,
                double now);

    Phase phase_ = Phase::Sell;
    double startedAt_ = 0;
    int goldAtStart_ = 0;
    int goldBeforeSales_ = 0;
    int soldGold_ = 0;
    int soldOre_ = 0;
    std::vector<std::string> soldOther_;
    std::vector<std::string> bought_;
    std::vector<int> boughtFor_;
    const Item* boughtPickaxe_ = nullptr;
    /// The offer being bought, the gold before, and the presses of Buy it has had.
    const Item* buying_ = nullptr;
    int buyTries_ = 0;
    /// Offers from whose slot no way of the focus leads to Buy.
    std::vector<const Item*> unreachable_;
    int tabPresses_ = 0;
    int oreAtStart_ = 0;
    std::vector<const Item*> othersAtStart_;
    int goalPrice_ = 0;
    float tax_ = 0;
    int goldEnd_ = 0;
};
