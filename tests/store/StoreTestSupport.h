#pragma once
// The store screen opened at a base in miniature: the game manager (with the inventory manager and
// the level progress), the lasting session values, the storage holder, the player from its
// template and the shipped StoreScreen canvas with the shipped shopkeeper; helpers to fill the
// bag, click widgets as a mouse does and count what the player owns.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "input/InputManager.h"
#include "items/InventoryManager.h"
#include "items/PlayerStorageManager.h"
#include "platform/content/resources.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "store/StoreController.h"
#include "store/StoreObject.h"
#include "support/ui_pointer.h"
#include "support/world_fixture.h"

inline uv::AssetRef<Item> LoadItem(const std::string& name)
{
    return {uv::resources::Load<Item>("data/items/" + name)};
}

class StoreTest : public WorldTest {
protected:
    StoreTest()
    {
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
        holder = world->CreateObject("Storage")->AddComponent<PlayerStorageManager>();
        uv::SpawnOptions options;
        options.position = uv::Vec2{-50, -50};
        player = Spawn("templates/player/Player", options);
        pm = player->GetComponent<PlayerManager>();
        pc = player->GetComponent<PlayerController>();
        inventory = InventoryManager::current();
        Frames(1);
    }
    ~StoreTest() override { InputManager::IsTouch = false; }

    void Open()
    {
        canvas = uv::ui::SpawnCanvas("StoreScreen");
        ASSERT_NE(canvas, nullptr);
        store = canvas->GetComponent<StoreController>();
        ASSERT_NE(store, nullptr);
        Frames(1);
    }

    /// Puts `count` units of `item` into general slot `i`.
    std::shared_ptr<InventoryItem> Put(size_t i, const uv::AssetRef<Item>& item, int32_t count)
    {
        auto entry = std::make_shared<InventoryItem>(item, static_cast<int32_t>(i), count);
        inventory->inventory.at(i) = entry;
        return entry;
    }
    /// Makes offer `i` of the store.
    std::shared_ptr<InventoryItem> Offer(size_t i, const uv::AssetRef<Item>& item, int32_t count)
    {
        auto entry = std::make_shared<InventoryItem>(item, static_cast<int32_t>(i), count);
        store->Inventory().at(i) = entry;
        return entry;
    }

    /// Units of each item in the general slots.
    std::map<const Item*, int> BagUnits() const
    {
        std::map<const Item*, int> out;
        for (const auto& entry : inventory->inventory) {
            if (!IsEmptySlot(entry)) out[entry->item.get()] += entry->stack;
        }
        return out;
    }

    uv::Vec2 ScreenOf(const std::string& path) const
    {
        uv::Object* o = canvas->Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (o == nullptr) return {};
        return WidgetCentre(*o);
    }
    void Click(const std::string& path)
    {
        const uv::Vec2 at = ScreenOf(path);
        uv::ui::PointerMove(*world, uv::kMousePointerId, at);
        uv::ui::PointerDown(*world, uv::kMousePointerId, at);
        uv::ui::PointerUp(*world, uv::kMousePointerId, at);
        Frames(1);
    }
    /// A pointer drag from one widget to another, over a few frames as a mouse does it.
    void Drag(const std::string& from, const std::string& to) { MouseDrag(*world, ScreenOf(from), ScreenOf(to), kFrame); }
    std::string Text(const std::string& path) const
    {
        uv::Object* o = canvas->Find(path);
        return o != nullptr && o->GetComponent<uv::Label>() != nullptr ? o->GetComponent<uv::Label>()->text : "<none>";
    }
    bool Shown(const std::string& path) const
    {
        uv::Object* o = canvas->Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }

public:
    uv::Object* player = nullptr;
    PlayerManager* pm = nullptr;
    PlayerController* pc = nullptr;
    InventoryManager* inventory = nullptr;
    PlayerStorageManager* holder = nullptr;
    uv::Object* canvas = nullptr;
    StoreController* store = nullptr;
};
