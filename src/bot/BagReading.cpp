/*
 * Answers questions about the bot's inventory by reading InventoryManager::current() afresh on
 * every call, so nothing is cached between frames. Without an inventory, numbers come back as 0
 * and yes-or-no answers as false. Potions are counted in general and safe slots, ore in general
 * slots alone.
 */
#include "bot/BagReading.h"

#include "items/Consumable.h"
#include "items/InventoryManager.h"
#include "items/Pickaxe.h"

namespace BagReading {

int TierOf(const Item& item)
{
    const auto* pickaxe = dynamic_cast<const Pickaxe*>(&item);
    return pickaxe != nullptr ? pickaxe->Tier : 0;
}

int OwnTier()
{
    const InventoryManager* bag = InventoryManager::current();
    // The empty() test must come before front(), which is undefined on an empty container.
    if (bag == nullptr || bag->PickaxeSlot.empty() || IsEmptySlot(bag->PickaxeSlot.front())) return 0;
    return TierOf(*bag->PickaxeSlot.front()->item);
}

bool IsHealthPotion(const Item& item)
{
    const auto* consumable = dynamic_cast<const Consumable*>(&item);
    if (consumable == nullptr) return false;
    for (const StatsModifier& effect : consumable->Effect) {
        // One positive health effect is enough, whatever the item's other effects do.
        if (effect.StatToModify == PlayerStats::PlayerHealth && effect.value > 0) return true;
    }
    return false;
}

int Potions()
{
    const InventoryManager* bag = InventoryManager::current();
    if (bag == nullptr) return 0;
    int units = 0;
    for (const InventorySlots* slots : {&bag->inventory, &bag->SafeInventory}) {
        for (const auto& entry : *slots) {
            // Adds units, not slots, so BagPilot::Drink sees a drop even when the stack remains.
            if (!IsEmptySlot(entry) && IsHealthPotion(*entry->item)) units += entry->stack;
        }
    }
    return units;
}

int OreUnits()
{
    const InventoryManager* bag = InventoryManager::current();
    if (bag == nullptr) return 0;
    int units = 0;
    for (const auto& entry : bag->inventory) {
        if (!IsEmptySlot(entry) && entry->item->itemType == ItemType::Ore) units += entry->stack;
    }
    return units;
}

int OreValue(float tax)
{
    const InventoryManager* bag = InventoryManager::current();
    if (bag == nullptr) return 0;
    int gold = 0;
    for (const auto& entry : bag->inventory) {
        if (IsEmptySlot(entry) || entry->item->itemType != ItemType::Ore) continue;
        const auto x = static_cast<float>(entry->stack * entry->item->SellPrice);
        // The cast drops the fraction per stack: at tax 0.25, two stacks worth 10 give 7 + 7 = 14,
        // not 15.
        gold += static_cast<int>(x - tax * x);
    }
    return gold;
}

bool GeneralFull()
{
    const InventoryManager* bag = InventoryManager::current();
    if (bag == nullptr) return false;
    for (const auto& entry : bag->inventory) {
        // A partly filled stack still counts as taken.
        if (IsEmptySlot(entry)) return false;
    }
    return true;
}

}  // namespace BagReading
