#pragma once
// The bag opened over a fresh world: the inventory manager on a game-manager object, a player to
// drop items at, and the shipped InventoryScreen canvas; with helpers to fill slots and to drag.
// PlayerBagTest opens it as the game does, over a whole player.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "flow/ScriptsTools.h"
#include "input/InputManager.h"
#include "inventoryui/InventorySlot.h"
#include "inventoryui/InventoryUIController.h"
#include "items/InventoryManager.h"
#include "items/InventoryObserver.h"
#include "platform/content/resources.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "support/ui_pointer.h"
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

/// The bag as the game opens it: the game manager's services (input, interface, inventory), the
/// lasting session values, the catalogue and a player spawned from its template, walking in the
/// mine; Open() opens the bag through the player (PlayerManager::OpenMenu).
class PlayerBagTest : public WorldTest {
protected:
    PlayerBagTest()
    {
        uv::render::SetHeadlessScreenSize({960, 540});
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
        Spawn("templates/items/ItemDataBase");
        player = Spawn("templates/player/Player");
        pc = player->GetComponent<PlayerController>();
        pm = player->GetComponent<PlayerManager>();
        manager = InventoryManager::current();
        Frames(1);
        pc->ActState(pc->_playerMovementState.get());
        Frames(1);
    }
    ~PlayerBagTest() override { InputManager::IsTouch = false; }

    static uv::AssetRef<Item> Load(const std::string& path) { return {uv::resources::Load<Item>(path)}; }

    void Open()
    {
        pm->OpenMenu();
        Frames(1);
        auto screens = world->FindAll<InventoryUIController>();
        ASSERT_EQ(screens.size(), 1u);
        screen = screens[0];
    }
    void Close()
    {
        pm->OpenMenu();
        Frames(1);
        screen = nullptr;
    }
    InventorySlot* Slot(SlotType kind, size_t i) const { return screen->Slots(kind).at(i); }

    void Press(uv::input::GamepadButton button)
    {
        uv::input::InjectGamepadButton(*world, button, true);
        Frames(2);
        uv::input::InjectGamepadButton(*world, button, false);
        Frames(1);
    }
    void Press(uv::input::Key key)
    {
        uv::input::InjectKey(*world, key, true);
        Frames(2);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }
    /// A mouse click at the centre of `object`'s rectangle.
    void Click(const uv::Object& object)
    {
        const uv::Vec2 at = WidgetCentre(object);
        uv::ui::PointerDown(*world, uv::kMousePointerId, at);
        Frames(1);
        uv::ui::PointerUp(*world, uv::kMousePointerId, at);
        Frames(1);
    }

    uv::Object* player = nullptr;
    PlayerController* pc = nullptr;
    PlayerManager* pm = nullptr;
    InventoryManager* manager = nullptr;
    InventoryUIController* screen = nullptr;
};
