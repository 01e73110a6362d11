// What a save keeps of the storage after sorting and moving with the screen open: the same items in
// the same slots, none twice and none lost, whether the save comes before or after closing; and that
// closing the screen saves by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "StorageTestSupport.h"
#include "savegame/save_game_fixture.h"

namespace {

using savegametest::SaveGameTest;

/// (slot, item path, units) of every storage slot that holds something.
std::map<int, std::pair<std::string, int>> Layout(const InventorySlots& slots)
{
    std::map<int, std::pair<std::string, int>> out;
    for (size_t i = 0; i < slots.size(); ++i) {
        // The key is the position in the array, not the entry's own index field, and empty slots
        // are left out, so two layouts are equal only when the same slots are filled. The item is
        // named by its asset path, which can be compared with literals and across a save and load.
        if (!IsEmptySlot(slots[i])) out[static_cast<int>(i)] = {slots[i]->item->assetPath, slots[i]->stack};
    }
    return out;
}

}  // namespace

class StorageSaveTest : public SaveGameTest {
protected:
    StorageSaveTest()
    {
        // The stack limit leaves room for the merge below, where 5 ore join 30 in one slot. The
        // item types matter too, because sorting orders by kind: weapon, then ore, then
        // collectable.
        ore->MaxStack = 99;
        gem->MaxStack = 99;
        gem->itemType = ItemType::Collectable;
        sword->itemType = ItemType::Weapon;
    }
};

TEST_F(StorageSaveTest, SortMoveCloseSaveLoadKeepsTheSameItemsNoneTwiceNoneLost)
{
    storage->PlayerStorageInventory[1] = std::make_shared<InventoryItem>(ore, 1, 30);
    storage->PlayerStorageInventory[3] = std::make_shared<InventoryItem>(gem, 3, 2);
    storage->PlayerStorageInventory[6] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{sword.asset}, 6, 1);
    inventory->inventory[0] = std::make_shared<InventoryItem>(ore, 0, 5);
    // Emptied so that the unit counts at the end cover just what this test places; a sword left
    // here would be added to the one in the storage.
    inventory->WeaponInventory[0] = nullptr;
    inventory->PickaxeSlot[0] = nullptr;

    auto* screen = world->CreateObject("StorageScreen")->AddComponent<StorageController>();
    screen->SortInventory();
    ASSERT_TRUE(screen->Move({SlotType::General, 0}, {SlotType::Storage, 1}, 5));
    ASSERT_TRUE(screen->Move({SlotType::Storage, 1}, {SlotType::Storage, 4}, 10));

    // Sorting packs the sword, 30 ore and 2 gems into slots 0, 1 and 2. The 5 ore from the bag
    // make slot 1 hold 35, and moving 10 on to slot 4 leaves 25.
    const std::map<int, std::pair<std::string, int>> expected = {
        {0, {"items/Sword", 1}}, {1, {"items/Ore", 25}}, {2, {"items/Gem", 2}}, {4, {"items/Ore", 10}}};
    EXPECT_EQ(Layout(storage->PlayerStorageInventory), expected);

    // Saved with the screen still open, then again after closing: the same file.
    ASSERT_TRUE(manager->SaveGameData());
    const std::string open = SavedBytes();
    screen->Close();
    ASSERT_TRUE(manager->SaveGameData());
    // Equal bytes mean that closing neither moved, returned nor copied an item.
    EXPECT_EQ(SavedBytes(), open);

    NewRun();
    ASSERT_TRUE(manager->LoadGameData());
    EXPECT_EQ(Layout(storage->PlayerStorageInventory), expected);
    const auto units = Units({&inventory->inventory, &inventory->SafeInventory, &inventory->WeaponInventory,
                              &inventory->PickaxeSlot, &storage->PlayerStorageInventory});
    // The 30 stored and 5 carried ore, now lying as 25 and 10. The counts are keyed by item
    // pointer, so the loaded entries must refer to the same item objects as the fixture, and at()
    // throws if one is missing.
    EXPECT_EQ(units.at(ore.get()), 35);
    EXPECT_EQ(units.at(gem.get()), 2);
    EXPECT_EQ(units.at(sword.get()), 1);
}

TEST_F(StorageSaveTest, ClosingTheScreenSavesWhatItMovedWithNoOtherSave)
{
    storage->PlayerStorageInventory[2] = std::make_shared<InventoryItem>(gem, 2, 4);
    inventory->inventory[0] = std::make_shared<InventoryItem>(ore, 0, 12);
    inventory->WeaponInventory[0] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{sword.asset}, 0, 1);
    // With no file beforehand, the one found after Close must come from this test's own screen.
    ASSERT_FALSE(std::filesystem::exists(SaveFile()));

    auto* screen = world->CreateObject("StorageScreen")->AddComponent<StorageController>();
    ASSERT_TRUE(screen->Move({SlotType::General, 0}, {SlotType::Storage, 0}, 12));
    ASSERT_TRUE(screen->Move({SlotType::Weapon, 0}, {SlotType::Storage, 5}, 1));
    ASSERT_TRUE(screen->Move({SlotType::Storage, 2}, {SlotType::General, 3}, 4));
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "a move alone writes nothing";
    screen->Close();
    Corvanel::Save::SaveWriter::Shared().Flush();  // the save is written in the background
    ASSERT_TRUE(std::filesystem::exists(SaveFile())) << "closing saves";

    NewRun();
    ASSERT_TRUE(manager->LoadGameData());
    const std::map<int, std::pair<std::string, int>> stored = {{0, {"items/Ore", 12}}, {5, {"items/Sword", 1}}};
    EXPECT_EQ(Layout(storage->PlayerStorageInventory), stored);
    // The whole bag is compared, so ore left behind in slot 0 as well as stored would show up as a
    // duplicate.
    EXPECT_EQ(Layout(inventory->inventory), (std::map<int, std::pair<std::string, int>>{{3, {"items/Gem", 4}}}));
    EXPECT_TRUE(IsEmptySlot(inventory->WeaponInventory[0])) << "the sword stays in the storage";
}
