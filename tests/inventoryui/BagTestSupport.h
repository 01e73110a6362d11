#pragma once
// The bag opened over a fresh world: the inventory manager on a game-manager object, a player to
// drop items at, and the shipped InventoryScreen canvas; with helpers to fill slots and to drag.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "flow/ScriptsTools.h"
#include "inventoryui/InventorySlot.h"
#include "inventoryui/InventoryUIController.h"
#include "items/InventoryManager.h"
#include "items/InventoryObserver.h"
#include "platform/content/resources.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"
#include "world/ItemObject.h"

class BagTest : public WorldTest {
protected:
    BagTest()
    {
        manager = ScriptsTools::AddComponent<InventoryManager>(
            *world->CreateObject("GameManager"), uv::AssetRef<InventoryObserver>{std::make_shared<InventoryObserver>()});
        uv::Object* player = world->CreateObject("Player");
        player->SetTag("Player");
        player->SetPosition({3, 1});
    }

    static uv::AssetRef<Item> Load(const std::string& path) { return {uv::resources::Load<Item>(path)}; }

    /// Puts `count` units into element `i` of `model`; call Open (or Refresh) afterwards.
    static void Put(InventorySlots& model, size_t i, const uv::AssetRef<Item>& item, int32_t count)
    {
        model[i] = std::make_shared<InventoryItem>(item, static_cast<int32_t>(i), count);
    }

    void Open()
    {
        canvas = uv::ui::SpawnCanvas("InventoryScreen");
        ASSERT_NE(canvas, nullptr);
        screen = canvas->GetComponent<InventoryUIController>();
        ASSERT_NE(screen, nullptr);
        Frames(1);
    }

    InventorySlot* Slot(SlotType kind, size_t i) const
    {
        if (kind == SlotType::Drop) return canvas->Find("Panel/Drop/DropSlot")->GetComponent<InventorySlot>();
        return screen->Slots(kind).at(i);
    }

    /// The drag as the slots' pointer events make it: start on `from`, hover `to`, release.
    void Drag(InventorySlot* from, InventorySlot* to)
    {
        screen->SetItemSlot(from);
        to->ActItem()->isSelected = true;
        screen->SetItemSlot(to);
        screen->Controller->OnEndDrag();
        to->ActItem()->isSelected = false;
    }

    /// Units of each item over the four slot arrays.
    std::map<const Item*, int> InInventory() const
    {
        std::map<const Item*, int> out;
        for (const InventorySlots* model :
             {&manager->inventory, &manager->SafeInventory, &manager->WeaponInventory, &manager->PickaxeSlot}) {
            for (const auto& entry : *model) {
                if (!IsEmptySlot(entry)) out[entry->item.get()] += entry->stack;
            }
        }
        return out;
    }
    /// Units of each item lying in the world.
    std::map<const Item*, int> InWorld() const
    {
        std::map<const Item*, int> out;
        for (const ItemObject* dropped : world->FindAll<ItemObject>(true)) {
            if (dropped->item) out[dropped->item.get()] += dropped->PrevStack;
        }
        return out;
    }

    InventoryManager* manager = nullptr;
    uv::Object* canvas = nullptr;
    InventoryUIController* screen = nullptr;
};
