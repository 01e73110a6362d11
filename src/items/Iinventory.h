#pragma once
// What every owner of a slot array offers: the inventory manager, the store and the storage. Each
// has its own stacking rule behind CheckInventory.
#include <cstdint>

#include "items/InventoryItem.h"

class Iinventory {
public:
    virtual ~Iinventory() = default;

    /// The general slot array (read and replace).
    virtual InventorySlots& Inventory() = 0;
    virtual void Inventory(InventorySlots slots) = 0;
    /// Adds `i` units of `item` to the general slots (0 stands for one unit). Returns the units that
    /// found no place, neither in the slots nor back in the world (0 when all of them did).
    virtual int32_t AddItem(const uv::AssetRef<Item>& item, int32_t i) = 0;
    /// The owner's stacking rule over any of its slot arrays; the result is as for AddItem.
    virtual int32_t CheckInventory(InventorySlots& inventory, const uv::AssetRef<Item>& item, int32_t s) = 0;

protected:
    Iinventory() = default;
    Iinventory(const Iinventory&) = default;
    Iinventory& operator=(const Iinventory&) = default;
};
