#include "bot/StorePilot.h"

#include <algorithm>
#include <cstdio>

#include "bot/BagReading.h"
#include "bot/BotPad.h"
#include "bot/MenuPilot.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "player/PlayerManager.h"
#include "store/FullSellSlot.h"
#include "store/StoreController.h"
#include "store/StoreObject.h"

using uv::input::GamepadButton;

namespace {
/// Seconds a visit may take before the bot gives up on it and closes the store.
constexpr double kVisitSeconds = 40;
/// Presses of a slot, a tab or Buy that change nothing before the bot stops trying it.
constexpr int kTries = 12;

int Gold()
{
    const PlayerManager* pm = PlayerManager::current();
    return pm != nullptr ? pm->GoldCoins : 0;
}

/// True for what the bot sells: ore, and pickaxes no better than the one in hand.
bool ForSale(const Item& item, int ownTier)
{
    if (item.itemType == ItemType::Ore) return true;
    return item.itemType == ItemType::Pickaxe && SpentPickaxe(BagReading::TierOf(item), ownTier);
}

OfferSeen Seen(const InventoryItem& entry)
{
    OfferSeen o;
    const Item& item = *entry.item;
    if (item.itemType == ItemType::Pickaxe) {
        o.kind = OfferSeen::Kind::Pickaxe;
        o.tier = BagReading::TierOf(item);
    } else if (BagReading::IsHealthPotion(item)) {
        o.kind = OfferSeen::Kind::HealthPotion;
    }
    o.price = item.BuyPrice;
    o.units = entry.stack;
    return o;
}

/// The pickaxes in the general slots no better than the one in hand.
std::vector<const Item*> SpentPickaxes()
{
    std::vector<const Item*> out;
    const InventoryManager* bag = InventoryManager::current();
    if (bag == nullptr) return out;
    const int ownTier = BagReading::OwnTier();
    for (const auto& entry : bag->inventory) {
        if (!IsEmptySlot(entry) && entry->item->itemType == ItemType::Pickaxe && ForSale(*entry->item, ownTier))
            out.push_back(entry->item.get());
    }
    return out;
}

/// The tab button under the store's tabs whose label reads `name`.
uv::Button* Tab(StoreController& store, const char* name)
{
    uv::Object* tabs = store.GetObject().Find("Panel/Tabs");
    if (tabs == nullptr) return nullptr;
    for (uv::Button* button : tabs->GetComponentsInChildren<uv::Button>()) {
        for (const uv::Label* label : button->GetObject().GetComponentsInChildren<uv::Label>()) {
            if (label->text == name) return button;
        }
    }
    return nullptr;
}
}  // namespace

void StorePilot::Begin(double now, int gold)
{
    *this = StorePilot{};
    startedAt_ = now;
    goldAtStart_ = goldBeforeSales_ = goldEnd_ = gold;
    oreAtStart_ = BagReading::OreUnits();
    othersAtStart_ = SpentPickaxes();
}

bool StorePilot::Step(uv::World& world, BotPad& pad, MenuPilot& menu, StoreObject& shop, double now)
{
    auto* store = shop.GetObject().GetComponent<StoreController>();
    if (!shop.IsOpen() || store == nullptr) {
        goldEnd_ = Gold();
        return true;
    }
    tax_ = store->StoreTax;
    if (now - startedAt_ > kVisitSeconds && phase_ != Phase::Close) {
        if (phase_ == Phase::Sell) EndSales();
        phase_ = Phase::Close;
    }
    switch (phase_) {
    case Phase::Sell: SellStep(world, pad, menu, *store, now); break;
    case Phase::Buy: BuyStep(world, pad, menu, *store, now); break;
    case Phase::Close:
        // Cancel puts a carried stack back first, then closes the store.
        menu.Tap(world, pad, GamepadButton::East, now);
        break;
    }
    return false;
}

bool StorePilot::OnPage(uv::World& world, BotPad& pad, MenuPilot& menu, StoreController& store, int page,
                        const char* name, double now)
{
    if (static_cast<int>(store.ActState) == page) return true;
    uv::Button* tab = Tab(store, name);
    if (tab == nullptr || tabPresses_ > kTries) {
        phase_ = Phase::Close;
        return false;
    }
    if (InventoryUIController* grid = store.playerInventory.Get(); grid != nullptr && grid->IsDrag()) {
        menu.Tap(world, pad, GamepadButton::East, now);  // put the carried stack back before leaving the page
        return false;
    }
    if (menu.Press(world, pad, *tab, now)) ++tabPresses_;
    return false;
}

void StorePilot::SellStep(uv::World& world, BotPad& pad, MenuPilot& menu, StoreController& store, double now)
{
    if (!OnPage(world, pad, menu, store, static_cast<int>(StoreState::sell), "Sell", now)) return;
    InventoryUIController* grid = store.playerInventory.Get();
    auto sellSlots = store.GetObject().GetComponentsInChildren<FullSellSlot>();
    if (grid == nullptr || sellSlots.empty()) {
        phase_ = Phase::Buy;
        return;
    }
    const int ownTier = BagReading::OwnTier();
    if (grid->IsDrag()) {
        // A stack in hand: onto the whole-stack slot with it.
        InventorySlot* carried = grid->FirstItem();
        const bool wanted = carried != nullptr && carried->HasItem() && ForSale(*carried->ActItem()->item, ownTier);
        if (!wanted) {
            menu.Tap(world, pad, GamepadButton::East, now);
            return;
        }
        menu.Press(world, pad, *sellSlots.front(), now);
        return;
    }
    for (InventorySlot* slot : grid->Slots(SlotType::General)) {
        if (slot == nullptr || !slot->HasItem() || !ForSale(*slot->ActItem()->item, ownTier)) continue;
        menu.Press(world, pad, *slot, now);
        return;
    }
    EndSales();
    phase_ = Phase::Buy;
}

void StorePilot::BuyStep(uv::World& world, BotPad& pad, MenuPilot& menu, StoreController& store, double now)
{
    if (!OnPage(world, pad, menu, store, static_cast<int>(StoreState::buy), "Buy", now)) return;
    InventoryUIController* grid = store.storeInventory.Get();
    if (grid == nullptr) {
        phase_ = Phase::Close;
        return;
    }
    std::vector<OfferSeen> offers;
    std::vector<InventorySlot*> slots;
    for (InventorySlot* slot : grid->Slots(SlotType::General)) {
        if (slot == nullptr || !slot->HasItem()) continue;
        offers.push_back(Seen(*slot->ActItem()));
        offers.back().paidInGold = store.BuyCurrency == CurrencyType::gold;
        const Item* item = slot->ActItem()->item.get();
        if (std::find(unreachable_.begin(), unreachable_.end(), item) != unreachable_.end()) offers.back().units = 0;
        slots.push_back(slot);
    }
    // What was being bought: bought once the gold went down by its price.
    if (buying_ != nullptr && Gold() < goldEnd_) {
        bought_.push_back(buying_->Name);
        boughtFor_.push_back(goldEnd_ - Gold());
        if (buying_->itemType == ItemType::Pickaxe) boughtPickaxe_ = buying_;
        buying_ = nullptr;
        buyTries_ = 0;
    }
    goldEnd_ = Gold();
    ShopWants wants;
    wants.ownTier = boughtPickaxe_ != nullptr ? BagReading::TierOf(*boughtPickaxe_) : BagReading::OwnTier();
    const auto next = NextPickaxe(offers, wants.ownTier);
    goalPrice_ = next ? offers[*next].price : 0;
    wants.gold = Gold();
    wants.potions = BagReading::Potions();
    const auto choice = ChooseOffer(offers, wants);
    if (!choice || buyTries_ > kTries) {
        phase_ = Phase::Close;
        return;
    }
    InventorySlot* offer = slots[*choice];
    const Item* item = offer->ActItem()->item.get();
    if (InventoryManager::current() != nullptr && InventoryManager::current()->RoomFor(*item) < 1) {
        phase_ = Phase::Close;
        return;
    }
    // The offer chosen on the grid shows the Buy button; pressing it buys one unit.
    const bool chosen = store.ActItemFromStore() && store.ActItem() == offer->ActItem();
    if (!chosen) {
        menu.Press(world, pad, *offer, now);
        return;
    }
    uv::Button* buy = store.BuyButton.Get();
    if (buy == nullptr || !buy->GetObject().ActiveInHierarchy()) {
        phase_ = Phase::Close;
        return;
    }
    // From the offer to Buy along the d-pad's way (the offer stays the current item on the way).
    std::vector<uv::Selectable*> widgets;
    for (uv::Selectable* w : store.GetObject().GetComponentsInChildren<uv::Selectable>()) {
        if (w->IsInteractable()) widgets.push_back(w);
    }
    bool stuck = false;
    const bool there = menu.Route(world, pad, widgets, *buy, now, stuck);
    if (!there) {
        if (stuck) {
            unreachable_.push_back(item);  // no way from this offer to Buy: another one, or none
            phase_ = unreachable_.size() > 4 ? Phase::Close : phase_;
        }
        return;
    }
    if (menu.Press(world, pad, *buy, now)) {
        buying_ = item;
        ++buyTries_;
    }
}

void StorePilot::EndSales()
{
    // What left the bag was sold: the ore by units, the pickaxes by name.
    soldGold_ = Gold() - goldBeforeSales_;
    soldOre_ = oreAtStart_ - BagReading::OreUnits();
    std::vector<const Item*> left = SpentPickaxes();
    for (const Item* item : othersAtStart_) {
        auto it = std::find(left.begin(), left.end(), item);
        if (it != left.end()) {
            left.erase(it);
        } else {
            soldOther_.push_back(item->Name);
        }
    }
}

std::string StorePilot::Line() const
{
    std::string line = "store: sold " + std::to_string(soldOre_) + " ore";
    for (const std::string& name : soldOther_) line += ", " + name;
    line += " for " + std::to_string(soldGold_) + " gold";
    if (bought_.empty()) line += ", bought nothing";
    for (size_t i = 0; i < bought_.size(); ++i)
        line += ", bought " + bought_[i] + " for " + std::to_string(boughtFor_[i]) + " gold";
    char gold[64];
    std::snprintf(gold, sizeof gold, " (gold %d -> %d)", goldAtStart_, goldEnd_);
    return line + gold;
}
