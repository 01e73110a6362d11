/*
 * Builds the storage with a separate entry object per slot, so filling one leaves the others
 * unchanged.
 */
#include "items/PlayerStorageManager.h"

#include <memory>

UV_REGISTER_COMPONENT(PlayerStorageManager);

PlayerStorageManager::PlayerStorageManager()
{
    PlayerStorageInventory.reserve(kStorageSlots);
    for (size_t i = 0; i < kStorageSlots; ++i) PlayerStorageInventory.push_back(std::make_shared<InventoryItem>());
}
