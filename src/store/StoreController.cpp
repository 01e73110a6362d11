/*
 * Runs the shop screen, whose sell, buy and upgrade pages share one current item and one chosen
 * amount. Listeners on the two grids hand a picked entry to SetItemStoreInfo, which notes which
 * grid it came from. Sell and Buy check that origin and the entry's place again before coins or
 * stacks change, then clear the current item, redraw and leave a status line. Entries are matched
 * by pointer, so the current item has to be the very entry lying in the bag or the offers.
 */
#include "store/StoreController.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "items/Ammo.h"
#include "items/InventoryManager.h"
#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(StoreController);

using Corvanel::Localization::Format;
using Corvanel::Localization::Text;

namespace {

// A rate as players read it: 15 for 0.15, 12.5 for 0.125 (a point, never a comma; no trailing zeros).
std::string PlainNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    // The two fixed decimals protect the zeros of a whole number: 20.00 is stripped to "20." and
    // then to "20", never to "2".
    if (!out.empty() && out.back() == '.') out.pop_back();
    // A tiny negative value prints as -0.00 and would be left as "-0".
    return out == "-0" ? "0" : out;
}

}  // namespace

// The strings are the names these methods are called by from outside the code, so renaming one
// breaks whatever uses it.
void StoreController::operations(uv::Operations<StoreController>& ops)
{
    ops.Add("SetSell", &StoreController::SetSell);
    ops.Add("SetBuy", &StoreController::SetBuy);
    ops.Add("SetUpgrade", &StoreController::SetUpgrade);
    ops.Add("AddAmountToTrade", &StoreController::AddAmountToTrade);
    ops.Add("RemoveAmountFromTrade", &StoreController::RemoveAmountFromTrade);
    ops.Add("SellItem", &StoreController::SellItem);
    ops.Add("SellFullStack", &StoreController::SellFullStack);
    ops.Add("BuyItem", &StoreController::BuyItem);
    ops.Add("UpgradeItem", &StoreController::UpgradeItem);
    ops.Add("SetUpgradeInfo", &StoreController::SetUpgradeInfo);
    ops.Add("HideErrors", &StoreController::HideErrors);
}

// actItem_ starts as a blank entry, and ClearActItem puts in another, so it is never null.
StoreController::StoreController() : _inventory(kOfferSlots), actItem_(std::make_shared<InventoryItem>()) {}

// Pads a short list with empty slots up to kOfferSlots and keeps a longer one whole. The grid is
// not told; UpdateSlots hands it the offers.
void StoreController::Inventory(InventorySlots slots)
{
    slots.resize(std::max(slots.size(), kOfferSlots));
    _inventory = std::move(slots);
}

// ---- the offers ----

int32_t StoreController::AddItem(const uv::AssetRef<Item>& item, int32_t i)
{
    return CheckInventory(_inventory, item, i);
}

// Puts the whole lot in one place and never splits it: the first stack of the item still below
// MaxStack, or else the first empty slot. Returns 0 once placed, or all the units when neither
// exists.
int32_t StoreController::CheckInventory(InventorySlots& inventory, const uv::AssetRef<Item>& item, int32_t s)
{
    if (!item) return 0;
    const int32_t units = s <= 0 ? 1 : s;
    for (auto& entry : inventory) {
        if (!IsEmptySlot(entry) && entry->item.get() == item.get() && entry->stack < item->MaxStack) {
            entry->AddStack(units);
            return 0;
        }
    }
    for (size_t i = 0; i < inventory.size(); ++i) {
        if (IsEmptySlot(inventory[i])) {
            inventory[i] = std::make_shared<InventoryItem>(item, static_cast<int32_t>(i), units);
            return 0;
        }
    }
    uv::log::Info("StoreController: no free offer slot for " + item->Name + "; " + std::to_string(units) +
                  " units are not offered");
    return units;
}

void StoreController::OnEndDrag()
{
    if (InventoryUIController* grid = storeInventory.Get()) grid->OnEndDrag();
}

void StoreController::UpdateSlots()
{
    if (InventoryUIController* grid = storeInventory.Get()) grid->BindSlots(SlotType::General, _inventory);
}

// Speaks of the offers, not the player's bag, and counts slots only: a stack with room left does
// not make it false.
bool StoreController::isInventoryFull()
{
    return std::none_of(_inventory.begin(), _inventory.end(), [](const auto& e) { return IsEmptySlot(e); });
}

// ---- opening and pages ----

void StoreController::OnEnable()
{
    Listen();
    UpdateTexts();
    // Worked out at every opening, so a changed tax level takes effect the next time the store is
    // shown. Without a player the level is 0.
    const int32_t level = PlayerManager::current() ? PlayerManager::current()->StoreTaxLv : 0;
    StoreTax = storeNpc ? storeNpc->TaxFor(level) : 0.0f;
    if (!storeNpc) uv::log::Warn("StoreController: no shopkeeper record (storeNpc); nothing is bought and the tax is 0");
    ShowTax();
    ShowStoreName();
    if (!languageListener_) {
        // The callback finds the store through a Ref instead of a bare this, and does nothing when
        // the Ref no longer leads to one.
        uv::Ref<StoreController> self(this);
        languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
            if (StoreController* store = self.Get()) store->ShowTextsAgain();
        });
    }
    HideErrors();
    uv::log::Info("SetActive");
    // ActState is kept while the screen is closed, so it opens on the page last shown, with
    // nothing chosen.
    ShowPage(ActState);
}

void StoreController::ShowTax()
{
    if (uv::Label* tax = Tax.Get()) tax->SetText(Format(Text("store.tax_rate"), {PlainNumber(StoreTax * 100.0f)}));
}

void StoreController::ShowStoreName()
{
    if (uv::Label* name = StoreName.Get(); name != nullptr && storeNpc) name->SetText(Text(storeNpc->Name));
}

// Writes the visible texts again after a change of language without touching the chosen item or
// amount. The status line can follow because status_ holds a function that builds it, not the
// finished text; it is empty until the first Say.
void StoreController::ShowTextsAgain()
{
    ShowStoreName();
    ShowTax();
    if (!IsEmptySlot(actItem_)) {
        if (uv::Label* name = ItemName.Get()) name->SetText(Text(actItem_->item->Name));
        ShowPrice();
    }
    if (ActState == StoreState::upgrade) ShowUpgrades();
    if (uv::Label* status = Status.Get(); status != nullptr && status_) status->SetText(status_());
}

void StoreController::OnDisable()
{
    Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_);
    // A stack carried when the screen closes goes back to its slot.
    for (InventoryUIController* grid : {playerInventory.Get(), storeInventory.Get()}) {
        if (grid != nullptr) grid->CancelDrag();
    }
    // The remembered pointer is used only if the reference still leads to the same grid; a grid
    // that was replaced or destroyed is compared but never dereferenced.
    if (listenedPlayer_ != nullptr && playerInventory.Get() == listenedPlayer_) listenedPlayer_->StoreEvent.RemoveListener(playerChosen_);
    if (listenedStore_ != nullptr && storeInventory.Get() == listenedStore_) listenedStore_->StoreEvent.RemoveListener(storeChosen_);
    // Lets Listen attach again at the next opening.
    listenedPlayer_ = listenedStore_ = nullptr;
}

// The null checks keep it to one listener per grid, since a second would handle each choice twice.
// The flag passed on is what tells the player's entries from the store's.
void StoreController::Listen()
{
    if (InventoryUIController* grid = playerInventory.Get(); grid != nullptr && listenedPlayer_ == nullptr) {
        playerChosen_ = grid->StoreEvent.AddListener([this](std::shared_ptr<InventoryItem> e) { SetItemStoreInfo(e, false); });
        listenedPlayer_ = grid;
    }
    if (InventoryUIController* grid = storeInventory.Get(); grid != nullptr && listenedStore_ == nullptr) {
        storeChosen_ = grid->StoreEvent.AddListener([this](std::shared_ptr<InventoryItem> e) { SetItemStoreInfo(e, true); });
        listenedStore_ = grid;
    }
}

void StoreController::SetSell() { ShowPage(StoreState::sell); }
void StoreController::SetBuy() { ShowPage(StoreState::buy); }
void StoreController::SetUpgrade() { ShowPage(StoreState::upgrade); }

// ActState is set first because the prices depend on it. Only the grid of the page being opened is
// refreshed.
void StoreController::ShowPage(StoreState state)
{
    ActState = state;
    if (uv::Object* page = SellSection.Get()) page->SetActive(state == StoreState::sell);
    if (uv::Object* page = BuySection.Get()) page->SetActive(state == StoreState::buy);
    if (uv::Object* page = UpgradeSection.Get()) page->SetActive(state == StoreState::upgrade);
    // What was chosen on another page is no longer the current item.
    ClearActItem();
    actUpgrade_ = -1;
    HideErrors();
    if (state == StoreState::sell) {
        if (InventoryUIController* grid = playerInventory.Get()) grid->Refresh();
    } else if (state == StoreState::buy) {
        if (InventoryUIController* grid = storeInventory.Get()) grid->Refresh();
    } else {
        ShowUpgrades();
    }
}

// ---- the current item ----

void StoreController::ClearActItem()
{
    // A new blank entry, not the old one emptied: the old one is shared with the bag or the
    // offers, and clearing it would wipe the real stack.
    actItem_ = std::make_shared<InventoryItem>();
    actFromStore_ = false;
    if (uv::Object* panel = ItemInfo.Get()) panel->SetActive(false);
}

// Keeps the entry itself, not a copy, so that a trade can find it again by pointer and shrink the
// real stack. An empty entry clears the choice.
void StoreController::SetItemStoreInfo(const std::shared_ptr<InventoryItem>& entry, bool fromStore)
{
    if (IsEmptySlot(entry)) {
        ClearActItem();
        return;
    }
    actItem_ = entry;
    actFromStore_ = fromStore;
    actUpgrade_ = -1;
    HideErrors();
    const Item& item = *entry->item;
    // Only the button of the grid the item came from shows; selling a kind the store does not buy is
    // greyed out.
    if (uv::Button* sell = SellButton.Get()) {
        sell->GetObject().SetActive(!fromStore);
        sell->SetInteractable(!fromStore && storeNpc && storeNpc->Buys(item.itemType));
    }
    if (uv::Button* buy = BuyButton.Get()) buy->GetObject().SetActive(fromStore);
    if (uv::Object* panel = ItemInfo.Get()) panel->SetActive(true);
    if (uv::Image* sprite = ItemSprite.Get()) sprite->sprite = item.Sprite;
    if (uv::Label* name = ItemName.Get()) name->SetText(Text(item.Name));
    if (uv::Label* max = MaxItemAmount.Get()) max->SetText(std::to_string(entry->stack));
    // Each choice starts again at one unit; this must come before ShowPrice, which reads it.
    AmountToTrade = 1;
    // An item that does not stack has no amount to choose.
    if (uv::Object* selector = ItemAmount.Get()) selector->SetActive(item.MaxStack != 1);
    ShowPrice();
}

int32_t StoreController::Available() const
{
    return IsEmptySlot(actItem_) ? 0 : std::max(actItem_->stack, 0);
}

// Counts up and wraps round: with a stack of 5 the choice goes 4, 5, 1.
void StoreController::AddAmountToTrade()
{
    const int32_t available = Available();
    if (available <= 0) return;
    if (AmountToTrade < available) {
        ++AmountToTrade;
    } else if (AmountToTrade == available) {
        AmountToTrade = 1;
    } else {
        AmountToTrade = available;  // the stack shrank under the choice
    }
    ShowPrice();
}

// Counts down and wraps from 1 to the whole stack. If 8 were chosen and only 5 are left, the first
// press gives 5.
void StoreController::RemoveAmountFromTrade()
{
    const int32_t available = Available();
    if (available <= 0) return;
    if (AmountToTrade > available) {
        AmountToTrade = available;
    } else if (AmountToTrade > 1) {
        --AmountToTrade;
    } else {
        AmountToTrade = available;
    }
    ShowPrice();
}

void StoreController::ShowPrice()
{
    if (uv::Label* amount = ActItemAmount.Get()) amount->SetText(std::to_string(AmountToTrade));
    if (uv::Label* price = Price.Get()) {
        if (IsEmptySlot(actItem_)) {
            price->SetText("");
        } else {
            // Galactic coins appear only on the buy page; a sale is priced and paid in gold.
            const bool galactic = ActState == StoreState::buy && BuyCurrency == CurrencyType::Paid;
            price->SetText(Format(Text(galactic ? "store.price_galactic" : "store.price_gold"),
                                  {std::to_string(SellPriceCalculation(*actItem_->item))}));
        }
    }
}

// ---- prices ----

int32_t StoreController::SellPriceCalculation(const Item& item) const
{
    // The total for the chosen amount, not the price of one unit.
    switch (ActState) {
    case StoreState::buy: return BuyPrice(item, AmountToTrade);
    case StoreState::sell: return SellPrice(item, AmountToTrade);
    case StoreState::upgrade: return 0;
    }
    return 0;
}

// The tax comes off the total, and the fraction is dropped once per sale: 3 units at 25 with a tax
// of 0.1 give 75 - 7.5 = 67.5, paid as 67. Sold one by one they would bring 22 each, 66 in all.
int32_t StoreController::SellPrice(const Item& item, int32_t units) const
{
    auto x = static_cast<float>(units * item.SellPrice);
    x = x - StoreTax * x;
    return static_cast<int32_t>(x);
}

// The store tax applies to sales only.
int32_t StoreController::BuyPrice(const Item& item, int32_t units)
{
    return units * item.BuyPrice;
}

// ---- trades ----

bool StoreController::InPlayerSlots(const std::shared_ptr<InventoryItem>& entry) const
{
    const InventoryManager* inventory = InventoryManager::current();
    if (inventory == nullptr || IsEmptySlot(entry)) return false;
    // Searches the general slots alone, so an entry in a weapon, pickaxe or safe slot cannot be
    // sold. An equal item in another stack does not match.
    return std::find(inventory->inventory.begin(), inventory->inventory.end(), entry) != inventory->inventory.end();
}

bool StoreController::InOffers(const std::shared_ptr<InventoryItem>& entry) const
{
    return !IsEmptySlot(entry) && std::find(_inventory.begin(), _inventory.end(), entry) != _inventory.end();
}

// Works on the current item and returns false, with nothing paid or removed, when it came from the
// store, has left the bag since it was chosen, or is of a kind the shopkeeper does not buy.
bool StoreController::Sell()
{
    uv::log::Info("sell item start");
    PlayerManager* pm = PlayerManager::current();
    InventoryManager* inventory = InventoryManager::current();
    if (actFromStore_ || !InPlayerSlots(actItem_) || pm == nullptr || inventory == nullptr) return false;
    const Item& item = *actItem_->item;
    if (!storeNpc || !storeNpc->Buys(item.itemType)) {
        // The name is captured by value because the function is kept and may run again long after
        // the item is gone from the screen.
        Say([name = item.Name] { return Format(Text("store.does_not_buy"), {Text(name)}); });
        return false;
    }
    uv::log::Info("sell item not null");
    uv::log::Info("Sell: " + item.Name);
    // A carried stack goes back to its slot before it is shrunk or removed.
    if (InventoryUIController* grid = playerInventory.Get()) grid->CancelDrag();
    // The stack may have shrunk since the amount was chosen: 8 chosen with 5 left sells 5.
    const int32_t units = std::clamp(AmountToTrade, 1, actItem_->stack);
    const int32_t price = SellPrice(item, units);
    pm->GoldCoins += price;
    // Copied now, because ClearActItem lets go of the entry through which item is reached.
    const std::string name = item.Name;
    if (units >= actItem_->stack) {
        auto& slots = inventory->inventory;
        // Leaves an empty slot behind instead of erasing it, so the other stacks keep their
        // places.
        std::replace(slots.begin(), slots.end(), actItem_, std::shared_ptr<InventoryItem>{});
    } else {
        actItem_->RemoveStack(units);
    }
    ClearActItem();
    UpdateTexts();
    if (InventoryUIController* grid = playerInventory.Get()) grid->Refresh();
    Say([=] { return Format(Text("store.sold"), {std::to_string(units), Text(name), std::to_string(price)}); });
    return true;
}

// Raises the amount to the full stack and leaves the rest to Sell. A kind the store does not buy
// ends here without a status line.
bool StoreController::SellWholeStack()
{
    if (actFromStore_ || IsEmptySlot(actItem_) || !storeNpc || !storeNpc->Buys(actItem_->item->itemType)) return false;
    uv::log::Info("Sell full stack controller");
    AmountToTrade = actItem_->stack;
    return Sell();
}

// Checks and charges in one step: either the full price is taken or nothing is, and the matching
// error line is shown. Exactly enough is enough: 50 coins pay a price of 50.
bool StoreController::Pay(CurrencyType currency, int32_t price)
{
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return false;
    // A reference, so the subtraction below changes the player's own balance.
    int32_t& purse = currency == CurrencyType::Paid ? pm->GalacticsCoins : pm->GoldCoins;
    if (purse < price) {
        currency == CurrencyType::Paid ? ErrorMoneyGalatic() : ErrorMoneyGold();
        return false;
    }
    purse -= price;
    return true;
}

// The order matters: origin and room are checked first, payment comes next, and goods are handed
// over only after it succeeds. A full bag therefore costs nothing.
bool StoreController::Buy()
{
    InventoryManager* inventory = InventoryManager::current();
    if (!actFromStore_ || !InOffers(actItem_) || inventory == nullptr) return false;
    // A reference of its own keeps the item at hand after Bought clears the current item.
    const uv::AssetRef<Item> item = actItem_->item;
    const int32_t units = std::clamp(AmountToTrade, 1, actItem_->stack);
    // Ammunition goes to the reserve, as a pack picked up in the mine does; the rest to the bag.
    const auto* ammo = dynamic_cast<const Ammo*>(item.get());
    PlayerManager* pm = PlayerManager::current();
    // The ammunition reserve belongs to the player, so this has to be known before any coins are
    // taken.
    if (ammo != nullptr && pm == nullptr) return false;
    // Ammunition takes no bag slot and skips the room check.
    if (ammo == nullptr && inventory->RoomFor(*item) < units) {
        ErrorSpace();
        return false;
    }
    const int32_t price = BuyPrice(*item, units);
    if (!Pay(BuyCurrency, price)) return false;
    if (ammo != nullptr) {
        // Each unit is a pack: 2 units with an amount of 30 add 60 to the reserve.
        pm->ActGlobalAmmo(pm->ActGlobalAmmo() + ammo->amount * units);
        return Bought(item, units, price);
    }
    // One unit at a time: each tops up a stack or opens an empty slot, exactly as the room was counted.
    int32_t lost = 0;
    // AddItem returns what it could not place, so the sum stays 0 as long as RoomFor counted
    // correctly.
    for (int32_t n = 0; n < units; ++n) lost += inventory->AddItem(item, 1);
    if (lost > 0) uv::log::Error("StoreController: " + std::to_string(lost) + " bought units of " + item->Name + " found no slot");
    return Bought(item, units, price);
}

// Takes the units out of the offers, so stock runs down, and an offer sold out leaves an empty
// slot. The stack must be reduced before ClearActItem replaces actItem_.
bool StoreController::Bought(const uv::AssetRef<Item>& item, int32_t units, int32_t price)
{
    actItem_->RemoveStack(units);
    if (actItem_->stack <= 0) std::replace(_inventory.begin(), _inventory.end(), actItem_, std::shared_ptr<InventoryItem>{});
    ClearActItem();
    UpdateTexts();
    if (InventoryUIController* grid = storeInventory.Get()) grid->Refresh();
    // Chosen at the time of purchase, so the line still names the right currency if BuyCurrency
    // changes before it is rebuilt.
    const char* line = BuyCurrency == CurrencyType::Paid ? "store.bought_galactic" : "store.bought_gold";
    Say([line, units, name = item->Name, price] {
        return Format(Text(line), {std::to_string(units), Text(name), std::to_string(price)});
    });
    return true;
}

// ---- labels and errors ----

void StoreController::UpdateTexts()
{
    // Without a player both balances read 0.
    const PlayerManager* pm = PlayerManager::current();
    if (uv::Label* gold = PlayerGold.Get()) gold->SetText(std::to_string(pm ? pm->GoldCoins : 0));
    if (uv::Label* galactic = PlayerGalatics.Get()) galactic->SetText(std::to_string(pm ? pm->GalacticsCoins : 0));
}

void StoreController::ErrorSpace()
{
    if (uv::Object* line = ErrorSpaces.Get()) line->SetActive(true);
}

void StoreController::ErrorMoneyGold()
{
    if (uv::Object* line = ErrorBuyGold.Get()) line->SetActive(true);
}

void StoreController::ErrorMoneyGalatic()
{
    if (uv::Object* line = ErrorBuyGalactic.Get()) line->SetActive(true);
}

// Error lines have no timer: they stay until this runs, as it does on opening, on a page change
// and when another item is chosen.
void StoreController::HideErrors()
{
    for (const uv::ObjectRef* ref : {&ErrorSpaces, &ErrorBuyGold, &ErrorBuyGalactic}) {
        if (uv::Object* line = ref->Get()) line->SetActive(false);
    }
}

// Takes a function that builds the line, so ShowTextsAgain can build it again in another language.
// It must capture by value, since it outlives the trade that made it.
void StoreController::Say(std::function<std::string()> line)
{
    status_ = std::move(line);
    const std::string text = status_();
    uv::log::Info("Store: " + text);
    if (uv::Label* status = Status.Get()) status->SetText(text);
}
