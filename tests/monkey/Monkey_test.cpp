// The monkey in the game: a short run in the base keeps every rule, and a change made behind the
// ledger's back (a coin, an ore) is reported with the frame and the seed, and ends the run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "items/InventoryManager.h"
#include "items/OreItem.h"
#include "monkey/Monkey.h"
#include "platform/content/resources.h"
#include "player/PlayerManager.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace {

class MonkeyInGame : public WorldTest {
protected:
    Monkey* StartMonkey(uint64_t seed)
    {
        // The base saves when a screen closes: each case in a data folder of its own.
        setenv("UNDERVEIN_DATA_DIR", FreshTestFolder("monkey").c_str(), 1);
        LoadScene("MainBase");
        uv::Object* o = world->CreateObject("Monkey");
        world->MarkPersistent(o);
        Monkey* monkey = o->AddComponent<Monkey>();
        monkey->Configure(seed, 600);
        return monkey;
    }
};

struct Plant {
    const char* what;
    void (*plant)();
    const char* breach;
};

const Plant kPlants[] = {
    {"GoldCoin", [] { PlayerManager::current()->GoldCoins += 1; }, "ledger: gold changed by 1"},
    {"OreInTheBag",
     [] {
         auto ore = uv::resources::Load<Item>("data/items/ores/Lowrone");
         InventoryManager::current()->inventory[16] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{ore}, 16, 2);
     },
     "ledger: 2 units of Item_OreLowrone_Name appeared"},
};

class PlantedBreach : public MonkeyInGame, public ::testing::WithParamInterface<Plant> {};

TEST_P(PlantedBreach, IsReportedWithTheFrameAndTheSeedAndEndsTheRun)
{
    const Plant& p = GetParam();
    Monkey* monkey = StartMonkey(11);
    Frames(240);
    ASSERT_EQ(monkey->Breaches(), 0) << monkey->BreachLines().front();
    ASSERT_NE(PlayerManager::current(), nullptr);
    ASSERT_NE(InventoryManager::current(), nullptr);
    ASSERT_TRUE(IsEmptySlot(InventoryManager::current()->inventory[16]));
    p.plant();
    Frames(2);
    ASSERT_EQ(monkey->Breaches(), 1);
    const std::string& line = monkey->BreachLines().front();
    EXPECT_NE(line.find(p.breach), std::string::npos) << line;
    EXPECT_NE(line.find("(seed 11)"), std::string::npos) << line;
    EXPECT_EQ(line.rfind("monkey: breach at frame ", 0), 0u) << line;
    EXPECT_EQ(monkey->ExitCode(), 1);
    EXPECT_TRUE(world->QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedBreach, ::testing::ValuesIn(kPlants),
                         [](const ::testing::TestParamInfo<Plant>& plant) { return std::string(plant.param.what); });

}  // namespace
