#pragma once
// The saved belongings: every slot of the general, weapon, pickaxe, safe and storage arrays in slot
// order, and how many safe and storage slots are unlocked.
#include <cstdint>
#include <vector>

#include "savegame/ItemInfo.h"

struct InventorySaveData {
    std::vector<ItemInfo> PlayerInventory;
    std::vector<ItemInfo> PlayerWeapons;
    ItemInfo PlayerPickaxe;
    std::vector<ItemInfo> PlayerSafe;
    std::vector<ItemInfo> PlayerStorage;
    int32_t PlayerSafeCount = 0;
    int32_t PlayeStorageUnlockCount = 0;

    template <class V>
    void fields(V& v)
    {
        v("PlayerInventory", PlayerInventory);
        v("PlayerWeapons", PlayerWeapons);
        v("PlayerPickaxe", PlayerPickaxe);
        v("PlayerSafe", PlayerSafe);
        v("PlayerStorage", PlayerStorage);
        v("PlayerSafeCount", PlayerSafeCount);
        v("PlayeStorageUnlockCount", PlayeStorageUnlockCount);
    }
};
