// The ore counter on the HUD: picking ore up shows the run's count and "+N" of the last pick-up at
// once; other items leave it alone and the "+N" goes after a while.
#include "player/OrePickUp.h"

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "items/InventoryObserver.h"
#include "items/Item.h"
#include "platform/content/resources.h"
#include "platform/ui/ui.h"
#include "player/PlayerHud.h"

class OreCounterTest : public PlayerTest {
protected:
    OreCounterTest()
    {
        pc->EnterMovementState();
        Frames(2);
        hud = player->GetComponent<PlayerHud>();
        ores = player->GetComponent<OrePickUp>();
    }
    std::string Count() const { return hud->OreCountText.Get()->text; }
    bool PickupShown() const { return hud->OrePickupText.Get()->GetObject().ActiveInHierarchy(); }
    std::string Pickup() const { return hud->OrePickupText.Get()->text; }

    PlayerHud* hud = nullptr;
    OrePickUp* ores = nullptr;
};

TEST_F(OreCounterTest, PickingUpADroppedOreShowsOnTheHud)
{
    ASSERT_NE(ores, nullptr);
    ASSERT_NE(hud->OreCountText.Get(), nullptr);
    ASSERT_NE(hud->OrePickupText.Get(), nullptr);
    EXPECT_EQ(Count(), "0");
    EXPECT_FALSE(PickupShown());

    // A drop as a rock throws it: once it has landed the player walks onto it.
    uv::SpawnOptions at;
    at.position = player->Position() + uv::Vec2{3, 0};
    uv::Object* drop = Spawn("templates/items/drops/Lowrone", at);
    ASSERT_NE(drop, nullptr);
    Seconds(1.5f);
    EXPECT_EQ(Count(), "0") << "nothing before the pick-up";
    player->SetPosition(drop->Position());
    Frames(5);
    EXPECT_EQ(ores->OreThisRun(), 1);
    EXPECT_EQ(Count(), "1");
    EXPECT_TRUE(PickupShown());
    EXPECT_EQ(Pickup(), "+1");
}

TEST_F(OreCounterTest, CountsAddUpOtherItemsAreNotOreAndThePickupLineFades)
{
    auto io = uv::resources::Load<InventoryObserver>(InventoryObserver::kSharedPath);
    const uv::AssetRef<Item> ore{uv::resources::Load<Item>("data/items/ores/Sillium")};
    const uv::AssetRef<Item> other{uv::resources::Load<Item>("data/items/consumables/HealthPotion")};
    ASSERT_EQ(ore->itemType, ItemType::Ore);
    ASSERT_NE(other->itemType, ItemType::Ore);

    io->LootItem(ore, 3);
    EXPECT_EQ(Count(), "3");
    EXPECT_EQ(Pickup(), "+3");
    EXPECT_EQ(hud->OreIcon.Get()->sprite.sheet, ore->inventorySprite.sheet);
    io->LootItem(ore, 0);  // one unit
    EXPECT_EQ(Count(), "4");
    EXPECT_EQ(Pickup(), "+1");
    io->LootItem(other, 2);
    EXPECT_EQ(Count(), "4");
    EXPECT_EQ(ores->OreThisRun(), 4);

    Seconds(hud->orePickupShowTime - 0.2f);
    EXPECT_TRUE(PickupShown());
    Seconds(0.4f);
    EXPECT_FALSE(PickupShown());
    EXPECT_EQ(Count(), "4") << "the count stays";
}
