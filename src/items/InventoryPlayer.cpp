/*
 * Connects the inventory manager's slot arrays to the inventory screen. Awake takes the current
 * manager as this object's inventory, while UpdateSlots and OnEndDrag look the screen up on every
 * call and stop with a warning when there is none.
 */
#include "items/InventoryPlayer.h"

#include <algorithm>

#include "items/InventoryManager.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"

UV_REGISTER_COMPONENT(InventoryPlayer);

void InventoryPlayer::Awake()
{
    thisInventory = InventoryManager::current();
}

void InventoryPlayer::OnEndDrag()
{
    IInventoryScreen* screen = Screen();
    if (screen == nullptr) {
        uv::log::Warn("InventoryPlayer: no inventory screen on UIController to end the drag on");
        return;
    }
    screen->OnEndDrag();
}

void InventoryPlayer::UpdateSlots()
{
    IInventoryScreen* screen = Screen();
    if (screen == nullptr) {
        uv::log::Warn("InventoryPlayer: no inventory screen on UIController to bind");
        return;
    }
    // The owner and the manager are checked separately, so a missing one skips its own arrays and
    // the rest are still bound.
    if (Iinventory* owner = ThisInventory()) screen->BindSlots(SlotType::General, owner->Inventory());
    // The safe, weapon and pickaxe arrays are the inventory manager's own.
    if (InventoryManager* manager = InventoryManager::current()) {
        screen->BindSlots(SlotType::Safe, manager->SafeInventory);
        screen->BindSlots(SlotType::Weapon, manager->WeaponInventory);
        screen->BindSlots(SlotType::Pickaxe, manager->PickaxeSlot);
    }
}

bool InventoryPlayer::isInventoryFull()
{
    Iinventory* owner = ThisInventory();
    if (owner == nullptr) {
        // Nothing can be put into an inventory that is not there.
        uv::log::Warn("InventoryPlayer: no inventory manager; reported as full");
        return true;
    }
    const InventorySlots& slots = owner->Inventory();
    // Full means that no slot is empty, so room left on a stack does not count. An inventory of
    // zero slots is full too.
    return std::none_of(slots.begin(), slots.end(), IsEmptySlot);
}
