// The storage holder: its slots and unlocked count as created, and one holder for the run.
#include <gtest/gtest.h>

#include <set>

#include "items/PlayerStorageManager.h"
#include "support/world_fixture.h"

namespace {
class PlayerStorageTest : public WorldTest {};
}  // namespace

TEST_F(PlayerStorageTest, HolderStartsWithAHundredSeparateEmptySlotsTwelveUnlockedAndStaysSingle)
{
    uv::Object* first = world->CreateObject("Storage");
    auto* storage = first->AddComponent<PlayerStorageManager>();
    ASSERT_EQ(PlayerStorageManager::current(), storage);
    EXPECT_EQ(storage->UnlockedSlots, 12);
    ASSERT_EQ(storage->PlayerStorageInventory.size(), 100u);
    std::set<const InventoryItem*> entries;
    for (const auto& slot : storage->PlayerStorageInventory) {
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(IsEmptySlot(slot));
        EXPECT_EQ(slot->stack, 0);
        entries.insert(slot.get());
    }
    // Filling one slot must not fill another.
    EXPECT_EQ(entries.size(), 100u);

    uv::Object* second = world->CreateObject("Storage again");
    second->AddComponent<PlayerStorageManager>();
    Frames(1);
    EXPECT_EQ(PlayerStorageManager::current(), storage);
    EXPECT_EQ(second->GetComponent<PlayerStorageManager>(), nullptr);
}
