#pragma once
// The storage screen opened at a base in miniature (the player from its template, the storage
// holder among the services), worked the way a player works it: pointer drags and clicks at the
// widgets' centres, and the keyboard focus with Submit and Cancel.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/BaseTestSupport.h"
#include "inventoryui/InventorySlot.h"
#include "inventoryui/InventoryUIController.h"
#include "items/InventoryManager.h"
#include "items/PlayerStorageManager.h"
#include "platform/content/resources.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "storageui/StorageController.h"
#include "support/ui_pointer.h"
#include "world/ItemObject.h"

class StorageScreenTest : public BaseTest {
protected:
    StorageScreenTest()
    {
        uv::render::SetHeadlessScreenSize({960, 540});
        holder = world->CreateObject("Services")->AddComponent<PlayerStorageManager>();
        SpawnPlayer();
        Frames(1);
        manager = InventoryManager::current();
        for (auto* model : {&manager->inventory, &manager->SafeInventory, &manager->WeaponInventory, &manager->PickaxeSlot}) {
            for (auto& entry : *model) entry = nullptr;
        }
        canvas = uv::ui::SpawnCanvas("StorageScreen");
        storage = canvas->GetComponent<StorageController>();
        side = storage->playerInventory.Get();
        canvas->SetActive(false);
    }

    static uv::AssetRef<Item> Item_(const std::string& name) { return {uv::resources::Load<Item>("data/items/" + name)}; }

    /// Opens the screen as the storage prop does.
    void OpenScreen()
    {
        storage->Open();
        Frames(1);
    }

    /// The centre of a widget in screen pixels.
    static uv::Vec2 Centre(const uv::Object& o) { return WidgetCentre(o); }
    uv::Object& Widget(const std::string& path)
    {
        uv::Object* o = canvas->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// A press and release over a widget (a button's click, a slot's choice).
    void ClickAt(const uv::Object& o)
    {
        const uv::Vec2 at = Centre(o);
        uv::ui::PointerMove(*world, uv::kMousePointerId, at);
        uv::ui::PointerDown(*world, uv::kMousePointerId, at);
        Frames(1);
        uv::ui::PointerUp(*world, uv::kMousePointerId, at);
        Frames(1);
    }
    void ClickAt(const std::string& path) { ClickAt(Widget(path)); }
    /// Presses over `from`, moves over a few points to `to` and lets go there.
    void PointerDrag(const InventorySlot& from, const InventorySlot& to)
    {
        MouseDrag(*world, Centre(from.GetObject()), Centre(to.GetObject()), kFrame);
    }
    /// The focus on `slot` and Submit, as Enter over it does.
    void SubmitOn(uv::Selectable& widget)
    {
        ASSERT_TRUE(uv::ui::SetFocus(*world, &widget)) << widget.GetObject().Name() << " takes no focus";
        uv::ui::Submit(*world);
        Frames(1);
    }
    uv::Selectable* Focused() { return uv::ui::Focused(*world); }
    std::string FocusedName()
    {
        uv::Selectable* s = Focused();
        return s == nullptr ? std::string("(none)") : s->GetObject().Name();
    }

    /// Units of each item the player owns or left in the world: the bag's four arrays, the
    /// storage (locked slots too), the junk slot and the dropped items lying about.
    std::map<const Item*, int> Owned() const
    {
        std::map<const Item*, int> out;
        for (const InventorySlots* model : {&manager->inventory, &manager->SafeInventory, &manager->WeaponInventory,
                                            &manager->PickaxeSlot, &holder->PlayerStorageInventory}) {
            for (const auto& entry : *model) {
                if (!IsEmptySlot(entry)) out[entry->item.get()] += entry->stack;
            }
        }
        if (!IsEmptySlot(storage->Junk())) out[storage->Junk()->item.get()] += storage->Junk()->stack;
        for (const ItemObject* dropped : world->FindAll<ItemObject>(true)) {
            if (dropped->item) out[dropped->item.get()] += dropped->PrevStack;
        }
        return out;
    }

    PlayerStorageManager* holder = nullptr;
    InventoryManager* manager = nullptr;
    uv::Object* canvas = nullptr;
    StorageController* storage = nullptr;
    InventoryUIController* side = nullptr;
};
