#pragma once
// A mine floor in miniature: the game manager (which adds the inventory with the shared loot
// observer), the lasting session values and the player spawned from its template, with the
// player-side pieces the mine needs added in code: the item magnet and the coin and ammunition
// pick-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/InputManager.h"
#include "items/InventoryManager.h"
#include "items/InventoryObserver.h"
#include "platform/content/resources.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "support/world_fixture.h"
#include "vocabulary/GameVocabulary.h"
#include "world/ItemObject.h"

inline void ExpectVec(uv::Vec2 got, uv::Vec2 want, const char* what, float eps = 1e-4f)
{
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
}

class MineTest : public WorldTest {
protected:
    static constexpr float kMagnetRadius = 1.6f;

    MineTest()
    {
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
        player = SpawnPlayer();
        pm = player->GetComponent<PlayerManager>();
        pc = player->GetComponent<PlayerController>();
    }
    ~MineTest() override { InputManager::IsTouch = false; }

    static uv::AssetRef<InventoryObserver> SharedObserver()
    {
        return {uv::resources::Load<InventoryObserver>(InventoryObserver::kSharedPath)};
    }

    /// The player, as its template makes it: the magnet child and the two pick-ups included.
    uv::Object* SpawnPlayer(uv::SceneId scene = -1)
    {
        uv::SpawnOptions options;
        options.scene = scene;
        return Spawn("templates/player/Player", options);
    }

    /// Every dropped item still in the world (collected ones go at the end of their frame).
    std::vector<ItemObject*> Items() const { return world->FindAll<ItemObject>(true); }

    /// Units of a record in the general slots.
    static int32_t UnitsInInventory(const Item* record)
    {
        int32_t units = 0;
        for (const auto& slot : InventoryManager::current()->Inventory()) {
            if (slot && slot->item.get() == record) units += slot->stack;
        }
        return units;
    }

    uv::Object* player = nullptr;
    PlayerManager* pm = nullptr;
    PlayerController* pc = nullptr;
};
