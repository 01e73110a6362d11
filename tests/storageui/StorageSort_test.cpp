// Sorting the storage: by kind, every item kept (coins and ammunition too), locked slots left as
// they are, and the holder's own array changed in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorageTestSupport.h"

TEST_F(StorageTest, SortOrdersByKindInTheHolderAndKeepsEveryItem)
{
    const std::vector<std::pair<int, const char*>> placed = {
        {0, "coins/GoldCoin"},      {1, "ores/Lowrone"},     {2, "weapons/range/Rifle"},
        {3, "ammo/AmmoPackSmall"},  {4, "keys/LiftKey"},     {6, "consumables/HealthPotion"},
        {7, "pickaxes/StonePickaxe"}, {9, "collectables/GlowShard"}, {11, "ores/Sillium"},
    };
    int count = 1;
    for (const auto& [slot, name] : placed) {
        holder->PlayerStorageInventory[static_cast<size_t>(slot)] =
            std::make_shared<InventoryItem>(LoadItem(name), slot, count++);
    }
    // A slot past the unlocked ones that a save once filled.
    auto locked = std::make_shared<InventoryItem>(LoadItem("coins/GoldCoin"), 30, 4);
    holder->PlayerStorageInventory[30] = locked;
    Open();
    const auto before = Owned();
    const InventorySlots* array = &holder->PlayerStorageInventory;

    storage->SortInventory();

    // Weapons, pickaxes, ores (in their old order), collectables, keys, consumables, then the rest.
    const std::vector<const char*> expected = {
        "weapons/range/Rifle", "pickaxes/StonePickaxe", "ores/Lowrone", "ores/Sillium", "collectables/GlowShard",
        "keys/LiftKey", "consumables/HealthPotion", "coins/GoldCoin", "ammo/AmmoPackSmall",
    };
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const auto& entry = holder->PlayerStorageInventory[i];
        InventorySlot* slot = storage->StorageSlots.at(i).Get();
        if (i >= expected.size()) {
            EXPECT_TRUE(IsEmptySlot(entry));
            EXPECT_FALSE(slot->HasItem());
            continue;
        }
        ASSERT_FALSE(IsEmptySlot(entry));
        EXPECT_EQ(entry->item.get(), LoadItem(expected[i]).get());
        EXPECT_EQ(entry->index, static_cast<int32_t>(i));
        EXPECT_EQ(slot->ActItem(), entry) << "the screen shows the holder's entry";
    }
    EXPECT_EQ(holder->PlayerStorageInventory[30], locked) << "a locked slot keeps its item";
    EXPECT_EQ(&holder->PlayerStorageInventory, array);
    EXPECT_EQ(holder->PlayerStorageInventory.size(), PlayerStorageManager::kStorageSlots);
    EXPECT_EQ(Owned(), before);
}
