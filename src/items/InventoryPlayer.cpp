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
    uv::log::Warn("InventoryPlayer: OnEndDrag has no inventory screen to end the drag on");
}

void InventoryPlayer::UpdateSlots()
{
    uv::log::Warn("InventoryPlayer: UpdateSlots has no inventory screen to bind");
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
    return std::none_of(slots.begin(), slots.end(), IsEmptySlot);
}
