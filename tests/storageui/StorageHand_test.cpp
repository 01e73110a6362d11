// A weapon or pickaxe moved between its slot and the storage changes what the player holds.
#include <gtest/gtest.h>

#include "base/BaseTestSupport.h"
#include "items/InventoryManager.h"
#include "items/PlayerStorageManager.h"
#include "platform/content/resources.h"
#include "platform/ui/ui.h"
#include "player/Attacking.h"
#include "player/Minning.h"
#include "storageui/StorageController.h"

namespace {

// The type cannot be deduced from the name, so callers state it. The name is a path below
// data/items.
template <class T>
uv::AssetRef<T> Load(const std::string& name)
{
    return {uv::resources::Load<T>("data/items/" + name)};
}

}  // namespace

// The order of the setup matters: the storage manager and the player come first, then a frame, and
// only then is the current InventoryManager fetched. The storage screen opens last, on slots that
// are already empty.
class StorageHandTest : public BaseTest {
protected:
    StorageHandTest()
    {
        world->CreateObject("Services")->AddComponent<PlayerStorageManager>();
        SpawnPlayer();
        Frames(1);
        manager = InventoryManager::current();
        // Whatever the player starts with is removed. A leftover weapon would come up as the other
        // weapon and spoil the check for an empty hand.
        for (auto* model : {&manager->WeaponInventory, &manager->PickaxeSlot}) {
            for (auto& entry : *model) entry = nullptr;
        }
        storage = uv::ui::SpawnCanvas("StorageScreen")->GetComponent<StorageController>();
        Frames(1);
    }

    InventoryManager* manager = nullptr;
    StorageController* storage = nullptr;
};

TEST_F(StorageHandTest, AWeaponMovedOutOfItsSlotLeavesTheHandForTheOtherWeapon)
{
    const auto rifle = Load<Weapon>("weapons/range/Rifle");
    const auto pistol = Load<Weapon>("weapons/range/Pistol");
    manager->WeaponInventory[0] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{rifle.asset}, 0, 1);
    // Filling the slot alone puts nothing in the hand; the weapon also has to be made the current
    // one, as it would be in play.
    pc->ChangePlayerWeapon(rifle);
    ASSERT_EQ(pc->_playerAttacking->ActWeapon(), rifle.get());

    const StorageController::Place slot0{SlotType::Weapon, 0};
    ASSERT_TRUE(storage->Move(slot0, {SlotType::Storage, 0}, 1));
    EXPECT_EQ(pc->_playerAttacking->ActWeapon(), nullptr) << "the stored rifle is not in hand";

    // The pistol is written straight into slot 1, without a move, so the hand is still empty when
    // the rifle returns. Slot 0 comes before slot 1, so the rifle is taken.
    manager->WeaponInventory[1] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{pistol.asset}, 1, 1);
    ASSERT_TRUE(storage->Move({SlotType::Storage, 0}, slot0, 1));
    EXPECT_EQ(pc->_playerAttacking->ActWeapon(), rifle.get()) << "an empty hand takes the first weapon";
    ASSERT_TRUE(storage->Move(slot0, {SlotType::Storage, 5}, 1));
    EXPECT_EQ(pc->_playerAttacking->ActWeapon(), pistol.get()) << "the other weapon comes up";
}

TEST_F(StorageHandTest, APickaxeMovedOutOfItsSlotLeavesTheHandAndOneMovedInIsTaken)
{
    const auto stone = Load<Pickaxe>("pickaxes/StonePickaxe");
    const auto iron = Load<Pickaxe>("pickaxes/IronPickaxe");
    manager->PickaxeSlot[0] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{stone.asset}, 0, 1);
    // A pickaxe goes through the same call as a weapon, passed as a Weapon reference, but ends up
    // with the mining component and not the attacking one.
    pc->ChangePlayerWeapon(uv::AssetRef<Weapon>{stone.asset});
    ASSERT_EQ(pc->_playerMining->ActPickaxe(), stone.get());
    // Iron waits in storage slot 0, so the stone pickaxe is moved to slot 1. The hand is therefore
    // empty before iron is moved in.
    PlayerStorageManager::current()->PlayerStorageInventory[0] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{iron.asset}, 0, 1);

    const StorageController::Place pick{SlotType::Pickaxe, 0};
    ASSERT_TRUE(storage->Move(pick, {SlotType::Storage, 1}, 1));
    EXPECT_EQ(pc->_playerMining->ActPickaxe(), nullptr);
    ASSERT_TRUE(storage->Move({SlotType::Storage, 0}, pick, 1));
    EXPECT_EQ(pc->_playerMining->ActPickaxe(), iron.get());
    // Swapped for the stone one in the storage: the stone pickaxe is in hand.
    ASSERT_TRUE(storage->Move({SlotType::Storage, 1}, pick, 1));
    EXPECT_EQ(pc->_playerMining->ActPickaxe(), stone.get());
}
