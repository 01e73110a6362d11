#pragma once
// The store screen at the base. Three pages: sell (the player's general slots; gold for the chosen
// units less the store tax), buy (the offers rolled for the biomes reached, paid in gold or in
// galactic coins) and upgrade (the shopkeeper's upgrades, each level dearer than the last).
//
// Choosing a slot on either grid makes its entry the current item; the amount buttons choose how
// many units to trade. The rules that keep coins and items whole:
//   - the current item remembers which grid it came from; a sale takes only an entry of the
//     player's general slots, a purchase only an offer, and a page change forgets the current item;
//   - a sale is always priced by the sell formula (units x SellPrice, less the tax, truncated) and
//     paid in gold; the units are clamped to what the slot holds when the sale happens;
//   - a purchase needs room in the general slots for every unit bought (nothing is bought, and
//     nothing paid, otherwise), and the units are clamped to what the offer holds;
//   - a tax level past the shopkeeper's table pays the table's last rate.
//
// Every text is in the player's language: the records (items, the shopkeeper and its upgrades) hold
// keys, and a language chosen while the screen is open shows at once on the name, the tax, the
// current item, the upgrade rows and the status line.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "inventoryui/InventorySlot.h"
#include "inventoryui/InventoryUIController.h"
#include "items/Iinventory.h"
#include "items/InventoryController.h"
#include "items/InventoryItem.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "store/StoreNPC.h"
#include "vocabulary/GameVocabulary.h"

enum class StoreState : int32_t { sell = 0, buy = 1, upgrade = 2 };

class StoreController : public InventoryController, public Iinventory {
public:
    static constexpr size_t kOfferSlots = 17;

    uv::AssetRef<StoreNPC> storeNpc;
    /// The grid of the player's general slots (sell page) and the grid of the offers (buy page).
    uv::Ref<InventoryUIController> playerInventory;
    uv::Ref<InventoryUIController> storeInventory;
    /// What buying costs.
    CurrencyType BuyCurrency = CurrencyType::gold;
    float StoreTax = 0;
    int32_t AmountToTrade = 1;
    StoreState ActState = StoreState::sell;
    uv::ObjectRef SellSection;
    uv::ObjectRef BuySection;
    uv::ObjectRef UpgradeSection;
    /// Not enough gold, not enough galactic coins, no room in the bag; and the line they say it on.
    uv::ObjectRef ErrorBuyGold;
    uv::ObjectRef ErrorBuyGalactic;
    uv::ObjectRef ErrorSpaces;
    /// The current item's panel: picture, name, chosen and available units, the amount selector.
    uv::ObjectRef ItemInfo;
    uv::Ref<uv::Image> ItemSprite;
    uv::Ref<uv::Label> ItemName;
    uv::Ref<uv::Label> ActItemAmount;
    uv::Ref<uv::Label> MaxItemAmount;
    uv::ObjectRef ItemAmount;
    uv::Ref<uv::Button> SellButton;
    uv::Ref<uv::Button> BuyButton;
    uv::Ref<uv::Button> UpgradeButton;
    uv::Ref<uv::Label> Price;
    uv::Ref<uv::Label> Tax;
    uv::Ref<uv::Label> PlayerGold;
    uv::Ref<uv::Label> PlayerGalatics;
    /// The store's name.
    uv::Ref<uv::Label> StoreName;
    /// One label per upgrade row: its name, level and next price.
    std::vector<uv::Ref<uv::Label>> UpgradeLabels;
    /// A line saying what the last trade did ("Sold 7 Lowrone for 17 gold").
    uv::Ref<uv::Label> Status;

    template <class V>
    void fields(V& v)
    {
        InventoryController::fields(v);
        v("storeNpc", storeNpc);
        v("playerInventory", playerInventory);
        v("storeInventory", storeInventory);
        v("BuyCurrency", BuyCurrency);
        v("StoreTax", StoreTax);
        v("AmountToTrade", AmountToTrade);
        v("ActState", ActState);
        v("SellSection", SellSection);
        v("BuySection", BuySection);
        v("UpgradeSection", UpgradeSection);
        v("ErrorBuyGold", ErrorBuyGold);
        v("ErrorBuyGalactic", ErrorBuyGalactic);
        v("ErrorSpaces", ErrorSpaces);
        v("ItemInfo", ItemInfo);
        v("ItemSprite", ItemSprite);
        v("ItemName", ItemName);
        v("ActItemAmount", ActItemAmount);
        v("MaxItemAmount", MaxItemAmount);
        v("ItemAmount", ItemAmount);
        v("SellButton", SellButton);
        v("BuyButton", BuyButton);
        v("UpgradeButton", UpgradeButton);
        v("Price", Price);
        v("Tax", Tax);
        v("PlayerGold", PlayerGold);
        v("PlayerGalatics", PlayerGalatics);
        v("StoreName", StoreName);
        v("UpgradeLabels", UpgradeLabels);
        v("Status", Status);
    }
    static void operations(uv::Operations<StoreController>& ops);

    StoreController();

    // ---- Iinventory: the offers and their stacking rule ----
    InventorySlots& Inventory() override { return _inventory; }
    void Inventory(InventorySlots slots) override;
    int32_t AddItem(const uv::AssetRef<Item>& item, int32_t i) override;
    /// Tops up the first offer of the item below its MaxStack (it may pass MaxStack), else the first
    /// empty slot; with none the units are returned as not added.
    int32_t CheckInventory(InventorySlots& inventory, const uv::AssetRef<Item>& item, int32_t s) override;

    // ---- InventoryController ----
    void OnEndDrag() override;
    void UpdateSlots() override;
    bool isInventoryFull() override;

    // ---- pages ----
    void SetSell();
    void SetBuy();
    void SetUpgrade();

    // ---- the current item ----
    /// An entry chosen on the player's grid (`fromStore` false) or on the offers (true).
    void SetItemStoreInfo(const std::shared_ptr<InventoryItem>& entry, bool fromStore);
    const std::shared_ptr<InventoryItem>& ActItem() const { return actItem_; }
    bool ActItemFromStore() const { return actFromStore_; }
    void AddAmountToTrade();
    void RemoveAmountFromTrade();
    /// The units the current item can trade: what its slot holds (0 without one).
    int32_t Available() const;

    // ---- prices ----
    /// The price of AmountToTrade units of `item` on the current page (0 on the upgrade page).
    int32_t SellPriceCalculation(const Item& item) const;
    /// What `units` of `item` sell for at the current tax.
    int32_t SellPrice(const Item& item, int32_t units) const;
    static int32_t BuyPrice(const Item& item, int32_t units);

    // ---- trades: the buttons' operations, and the same returning whether the trade happened ----
    void SellItem() { Sell(); }
    /// Sells the whole stack of the current item (the whole-stack slot).
    void SellFullStack() { SellWholeStack(); }
    void BuyItem() { Buy(); }
    void UpgradeItem() { Upgrade(); }
    bool Sell();
    bool SellWholeStack();
    bool Buy();
    /// Buys the next level of the chosen upgrade.
    bool Upgrade();

    // ---- upgrades ----
    /// Chooses upgrade `index` of the shopkeeper's list.
    void SetUpgradeInfo(int index);
    /// The level the player has of an upgrade (0 in a new game), and the price of the next one
    /// (none when it is complete).
    int32_t UpgradeLevel(const StoreUpgrade& upgrade) const;
    std::optional<int32_t> NextUpgradePrice(const StoreUpgrade& upgrade) const;
    int32_t ChosenUpgrade() const { return actUpgrade_; }

    /// Shows the player's coins.
    void UpdateTexts();
    void ErrorSpace();
    void ErrorMoneyGold();
    void ErrorMoneyGalatic();
    /// Hides the three error lines.
    void HideErrors();
    /// Writes every text the screen sets again, in the language now in force.
    void ShowTextsAgain();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPage(StoreState state);
    void ClearActItem();
    void ShowPrice();
    void ShowTax();
    void ShowStoreName();
    void ShowUpgrades();
    /// Shows the status line that `line` writes, and keeps it to write it again in another language.
    void Say(std::function<std::string()> line);
    /// True when `entry` is an element of the player's general slots (or of the offers).
    bool InPlayerSlots(const std::shared_ptr<InventoryItem>& entry) const;
    bool InOffers(const std::shared_ptr<InventoryItem>& entry) const;
    /// Takes `price` coins of `currency`; false (and the error line) when the player has too few.
    bool Pay(CurrencyType currency, int32_t price);
    /// After a purchase: the offer's slot, the labels and the status line.
    bool Bought(const uv::AssetRef<Item>& item, int32_t units, int32_t price);
    void Listen();

    InventorySlots _inventory;
    std::shared_ptr<InventoryItem> actItem_;
    bool actFromStore_ = false;
    int32_t actUpgrade_ = -1;
    uv::ListenerId playerChosen_;
    uv::ListenerId storeChosen_;
    InventoryUIController* listenedPlayer_ = nullptr;
    InventoryUIController* listenedStore_ = nullptr;
    uv::ListenerId languageListener_;
    std::function<std::string()> status_;
};

namespace uv {
template <>
struct EnumNames<StoreState> {
    static constexpr EnumName<StoreState> kNames[] = {
        {"sell", StoreState::sell}, {"buy", StoreState::buy}, {"upgrade", StoreState::upgrade}};
};
}  // namespace uv
