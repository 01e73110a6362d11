#pragma once
// The storage screen opened over a fresh world: the inventory manager on a game-manager object, the
// storage holder among the services and the shipped StorageScreen canvas; helpers to fill slots and
// to count every unit the player owns.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "flow/ScriptsTools.h"
#include "items/InventoryManager.h"
#include "items/InventoryObserver.h"
#include "items/PlayerStorageManager.h"
#include "platform/content/resources.h"
#include "platform/ui/ui.h"
#include "storageui/StorageController.h"
#include "support/world_fixture.h"

using Place = StorageController::Place;

inline uv::AssetRef<Item> LoadItem(const std::string& name)
{
    return {uv::resources::Load<Item>("data/items/" + name)};
}

/// Units of each item over the given slot arrays.
inline std::map<const Item*, int> Units(std::initializer_list<const InventorySlots*> models)
{
    std::map<const Item*, int> out;
    for (const InventorySlots* model : models) {
        for (const auto& entry : *model) {
            if (!IsEmptySlot(entry)) out[entry->item.get()] += entry->stack;
        }
    }
    return out;
}

class StorageTest : public WorldTest {
protected:
    StorageTest()
    {
        manager = ScriptsTools::AddComponent<InventoryManager>(
            *world->CreateObject("GameManager"), uv::AssetRef<InventoryObserver>{std::make_shared<InventoryObserver>()});
        holder = world->CreateObject("Services")->AddComponent<PlayerStorageManager>();
    }

    void Open()
    {
        canvas = uv::ui::SpawnCanvas("StorageScreen");
        ASSERT_NE(canvas, nullptr);
        storage = canvas->GetComponent<StorageController>();
        ASSERT_NE(storage, nullptr);
        Frames(1);
    }

    /// The model array behind a kind of slot (none for the junk slot).
    InventorySlots* Model(SlotType kind)
    {
        switch (kind) {
        case SlotType::General: return &manager->inventory;
        case SlotType::Safe: return &manager->SafeInventory;
        case SlotType::Weapon: return &manager->WeaponInventory;
        case SlotType::Pickaxe: return &manager->PickaxeSlot;
        case SlotType::Storage: return &holder->PlayerStorageInventory;
        default: return nullptr;
        }
    }

    /// The entry at a place (none when the slot is empty).
    std::shared_ptr<InventoryItem> Read(Place at)
    {
        std::shared_ptr<InventoryItem> entry =
            at.kind == SlotType::Junk ? storage->Junk() : Model(at.kind)->at(static_cast<size_t>(at.index));
        return IsEmptySlot(entry) ? nullptr : entry;
    }

    void Put(Place at, const uv::AssetRef<Item>& item, int32_t count)
    {
        auto entry = std::make_shared<InventoryItem>(item, at.index, count);
        if (at.kind != SlotType::Junk) {
            Model(at.kind)->at(static_cast<size_t>(at.index)) = entry;
            return;
        }
        // The junk slot is filled the way the player fills it: by moving a stack onto it.
        const Place spare{SlotType::Storage, 11};
        holder->PlayerStorageInventory.at(11) = entry;
        ASSERT_TRUE(storage->Move(spare, at, count));
    }

    /// Every unit the player owns: the bag's four arrays, the storage and the junk slot.
    std::map<const Item*, int> Owned() const
    {
        InventorySlots junk{storage->Junk()};
        return Units({&manager->inventory, &manager->SafeInventory, &manager->WeaponInventory, &manager->PickaxeSlot,
                      &holder->PlayerStorageInventory, &junk});
    }

    InventoryManager* manager = nullptr;
    PlayerStorageManager* holder = nullptr;
    uv::Object* canvas = nullptr;
    StorageController* storage = nullptr;
};
