// The store's offers: the tables rolled for the biomes reached, the same for the same seed, and the
// stacking rule that gathers repeated rolls of one item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/core/random.h"
#include "progress/LevelsProgressManager.h"
#include "store/StorePoolController.h"

namespace {

// Lists the filled offers in slot order as name and count, leaving out empty slots, so the size of
// the result is the number of offers.
std::vector<std::string> Describe(const InventorySlots& offers)
{
    std::vector<std::string> out;
    for (const auto& entry : offers) {
        if (!IsEmptySlot(entry)) out.push_back(entry->item->Name + " x" + std::to_string(entry->stack));
    }
    return out;
}

TEST(StoreOffers, RepeatedRollsOfAnItemGatherInOneOfferUntilItIsFull)
{
    StoreController store;
    const auto ore = LoadItem("ores/Lowrone");  // MaxStack 99
    store.AddItem(ore, 3);
    store.AddItem(ore, 4);
    EXPECT_EQ(Describe(store.Inventory()), (std::vector<std::string>{"Item_OreLowrone_Name x7"}));
    // The offer holds 7, below the limit of 99, so all 95 join it. At 102 it is full, and the next
    // roll has to open a second slot.
    store.AddItem(ore, 95);
    EXPECT_EQ(store.Inventory()[0]->stack, 102) << "an offer below its MaxStack takes the whole roll";
    store.AddItem(ore, 0);
    EXPECT_EQ(Describe(store.Inventory()), (std::vector<std::string>{"Item_OreLowrone_Name x102", "Item_OreLowrone_Name x1"}))
        << "a full offer opens a new slot; 0 stands for one unit";
    // Ore already takes two slots, so the pickaxes fill the remaining ones and the calls after
    // that add no offer.
    for (int i = 0; i < 20; ++i) store.AddItem(LoadItem("pickaxes/IronPickaxe"), 1);
    EXPECT_EQ(Describe(store.Inventory()).size(), StoreController::kOfferSlots) << "the rest find no slot";
}

class StoreRollTest : public StoreTest {
protected:
    StoreRollTest()
    {
        Open();
        pool = canvas->GetComponent<StorePoolController>();
    }
    // Seeds the shared generator right before rolling, so that earlier draws have no influence.
    // RollOffers must replace the old offers, or a second roll with the same seed would return a
    // longer list.
    std::vector<std::string> Roll(uint64_t seed, int32_t lastBiome)
    {
        uv::Random::Seed(seed);
        pool->RollOffers(lastBiome);
        return Describe(store->Inventory());
    }
    StorePoolController* pool = nullptr;
};

TEST_F(StoreRollTest, TheFirstBiomesTableAlwaysOffersBothPickaxesAndTheSameSeedRollsTheSameOffers)
{
    const auto first = Roll(7, 0);
    EXPECT_EQ(first, Roll(7, 0));
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[0], "Item_IronPickaxe_Name x1");
    EXPECT_EQ(first[1], "Item_SilliumPickaxe_Name x1");
    bool differs = false;
    // Stops at the first seed whose offers differ; one is enough.
    for (uint64_t seed = 1; seed < 12 && !differs; ++seed) differs = Roll(seed, 0) != first;
    EXPECT_TRUE(differs) << "the rolled part changes with the seed";
}

TEST_F(StoreRollTest, OnlyTablesOfBiomesReachedFillTheStore)
{
    // The shopkeeper is copied before its tables change, so the shared asset stays as it is for
    // other tests.
    auto npc = std::make_shared<StoreNPC>(*store->storeNpc);
    auto later = npc->StorePools.at(0);
    later.Biome = 1;
    // With a single table for biome 1, reaching biome 0 gives nothing, while 1 and 4 both include
    // it.
    npc->StorePools = {later};
    store->storeNpc = uv::AssetRef<StoreNPC>{npc};
    EXPECT_TRUE(Roll(3, 0).empty()) << "the table starts at biome 1";
    EXPECT_FALSE(Roll(3, 1).empty());
    EXPECT_FALSE(Roll(3, 4).empty());
}

TEST_F(StoreRollTest, TheStoreRollsWhenItIsMadeForTheBiomeTheSaveReached)
{
    // Biome and seed are set before the canvas is made, because that is when the store rolls. Any
    // other draw from uv::Random in between would shift the offers away from Roll(11, 0).
    LevelsProgressManager::current()->LastBiome = 0;
    uv::Random::Seed(11);
    auto* again = uv::ui::SpawnCanvas("StoreScreen");
    Frames(1);
    const auto offers = Describe(again->GetComponent<StoreController>()->Inventory());
    EXPECT_EQ(offers, Roll(11, 0));
}

TEST(StoreOffers, AnOfferTemplateThatIsNoItemGivesNoRecord)
{
    // This template lacks an ItemObject component; the one below has it but names an item that
    // cannot be loaded. Both must give an empty result.
    uv::TemplateRef notAnItem{std::make_shared<uv::ObjectTemplate>(uv::ObjectTemplate{"x", uv::Json::parse(R"({"name": "Rock", "components": [{"type": "SpriteRenderer"}]})")})};
    EXPECT_FALSE(StorePoolController::RecordOf(notAnItem));
    uv::TemplateRef broken{std::make_shared<uv::ObjectTemplate>(uv::ObjectTemplate{"y", uv::Json::parse(R"({"components": [{"type": "ItemObject", "fields": {"item": "data/items/NoSuchThing"}}]})")})};
    EXPECT_FALSE(StorePoolController::RecordOf(broken));
}

}  // namespace
