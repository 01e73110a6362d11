/*
 * Gathers a snapshot of the player's items and coins, and of what an open store may charge. Read
 * walks the holders and sums the units by item name; OpenStore lists the coin-only charges and
 * hands out a price function. Both remember the item records they meet in records_, from which the
 * price function later finds a record by its name.
 */
#include "monkey/HoldingsReader.h"

#include "items/Ammo.h"
#include "items/InventoryItem.h"
#include "items/InventoryManager.h"
#include "items/PlayerStorageManager.h"
#include "platform/core/world.h"
#include "player/PlayerManager.h"
#include "storageui/StorageController.h"
#include "store/StoreController.h"
#include "store/StoreNPC.h"
#include "world/ItemObject.h"

namespace {
template <class T>
bool Shown(const T& component)
{
    return component.Enabled() && component.GetObject().ActiveInHierarchy() && !component.GetObject().IsDestroying();
}
}  // namespace

// Adds one slot's stack to the field of ItemCount that `where` points to, so one function serves
// bag, storage and junk. Items are summed by Name: stacks of 3 and 2 in two bag slots give bag 5.
void HoldingsReader::Count(const std::shared_ptr<InventoryItem>& entry, int64_t ItemCount::*where, Holdings& h,
                           bool general)
{
    if (IsEmptySlot(entry)) return;
    const Item& item = *entry->item;
    // A plain pointer that does not keep the item alive; a later sighting under the same name
    // replaces it.
    records_[item.Name] = &item;
    ItemCount& count = h.items[item.Name];
    count.*where += entry->stack;
    // General slots count twice on purpose: in `bag` for the total, and here so that the ledger
    // can tell when they were emptied.
    if (general) count.general += entry->stack;
    count.consumable = item.itemType == ItemType::Consumable;
}

Holdings HoldingsReader::Read(uv::World& world)
{
    Holdings h;
    if (InventoryManager* bag = InventoryManager::current()) {
        for (const auto& e : bag->inventory) Count(e, &ItemCount::bag, h, true);
        // These slots belong to the bag but not to the general ones, so emptying the general slots
        // leaves them out of account.
        for (const auto* slots : {&bag->SafeInventory, &bag->WeaponInventory, &bag->PickaxeSlot}) {
            for (const auto& e : *slots) Count(e, &ItemCount::bag, h, false);
        }
    }
    if (PlayerStorageManager* storage = PlayerStorageManager::current()) {
        for (const auto& e : storage->PlayerStorageInventory) Count(e, &ItemCount::storage, h, false);
    }
    // The junk slot keeps what was put there while the screen is closed, until the bin empties it
    // or the base is left.
    for (StorageController* screen : world.FindAll<StorageController>(true)) {
        if (!screen->GetObject().IsDestroying()) Count(screen->Junk(), &ItemCount::junk, h, false);
    }
    for (ItemObject* dropped : world.FindAll<ItemObject>(false)) {
        // Only what was dropped and still lies there counts. A picked-up object may still exist
        // while its units are already in the bag, and would be counted twice.
        if (!dropped->wasDrop || dropped->Picked() || !dropped->item || dropped->GetObject().IsDestroying()) continue;
        const Item& item = *dropped->item;
        records_[item.Name] = &item;
        ItemCount& count = h.items[item.Name];
        // A dropped object without a positive stack stands for one unit.
        count.ground += dropped->PrevStack > 0 ? dropped->PrevStack : 1;
        count.consumable = item.itemType == ItemType::Consumable;
    }
    // Without a player the coins stay unset rather than 0, so the ledger does not take a scene
    // change for a loss of coins.
    if (const PlayerManager* pm = PlayerManager::current(); pm != nullptr && !pm->GetObject().IsDestroying()) {
        h.gold = pm->GoldCoins;
        h.galactic = pm->GalacticsCoins;
    }
    return h;
}

std::optional<LedgerNotes::Store> HoldingsReader::OpenStore(uv::World& world)
{
    StoreController* open = nullptr;
    for (StoreController* store : world.FindAll<StoreController>(false)) {
        // With several stores shown, the last one found is used.
        if (Shown(*store)) open = store;
    }
    if (open == nullptr) return std::nullopt;
    LedgerNotes::Store s;
    s.buyPaid = open->BuyCurrency == CurrencyType::Paid;
    for (const auto& offer : open->Inventory()) {
        if (IsEmptySlot(offer)) continue;
        records_[offer->item->Name] = offer->item.get();
        // Ammunition is bought without anything entering the bag, so its cost must be listed as a
        // charge; other offers are priced through the function below.
        if (dynamic_cast<const Ammo*>(offer->item.get()) == nullptr) continue;
        auto& charges = s.buyPaid ? s.galacticCharges : s.goldCharges;
        // One charge for each number of packs that can be bought at once: a stack of 3 lists the
        // prices of 1, 2 and 3.
        for (int32_t n = 1; n <= offer->stack; ++n) charges.push_back(StoreController::BuyPrice(*offer->item, n));
    }
    if (open->storeNpc) {
        for (const StoreUpgrade& upgrade : open->storeNpc->Upgrades) {
            // An upgrade without a next price adds no charge.
            if (const auto price = open->NextUpgradePrice(upgrade)) {
                (upgrade.Currency == CurrencyType::Paid ? s.galacticCharges : s.goldCharges).push_back(*price);
            }
        }
    }
    // The prices are asked when the ledger checks, after the frame: the store as it is then.
    uv::Ref<StoreController> store(open);
    // Captures this reader, which must outlive the returned Store. The store itself is held by a
    // Ref and tested at each call, and a name not met before has no price.
    s.price = [this, store](const std::string& name, int64_t units, bool sell) -> std::optional<int64_t> {
        const StoreController* st = store.Get();
        const auto r = records_.find(name);
        if (st == nullptr || r == records_.end() || r->second == nullptr) return std::nullopt;
        const auto n = static_cast<int32_t>(units);
        if (sell) return st->SellPrice(*r->second, n);
        return StoreController::BuyPrice(*r->second, n);
    };
    return s;
}
