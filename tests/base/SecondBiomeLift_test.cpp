// The shipped biome selection and the second biome: locked until the first boss is beaten, then
// its first floor opens (the boss's floor mark raises LastBiome and reaches floor 9), its second
// once floor 13 is reached, and each floor button starts a run of the second biome's scene there.
#include <gtest/gtest.h>

#include "BaseTestSupport.h"
#include "base/BiomeFloorSelector.h"
#include "base/BiomeSelectionController.h"
#include "base/ConfirmationPanelController.h"
#include "flow/ChangeScene.h"

namespace {

class SecondBiomeLiftTest : public BaseTest {
protected:
    void SetUp() override
    {
        SpawnPlayer({0, 0});
        canvas = OpenSelection();
        ASSERT_NE(canvas, nullptr);
        entry = canvas->Find("Biomes/Biome1")->GetComponent<BiomeSelectionController>();
        first = Floor("Floor9");
        fifth = Floor("Floor13");
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(fifth, nullptr);
    }
    BiomeFloorSelector* Floor(const std::string& name) const
    {
        uv::Object* o = canvas->Find("Biomes/Biome1/Floors/" + name);
        return o != nullptr ? o->GetComponent<BiomeFloorSelector>() : nullptr;
    }
    /// The map shown again, as the lift shows it on each use.
    void ShowAgain()
    {
        canvas->SetActive(false);
        canvas->SetActive(true);
        Frames(1);
    }
    bool LockShown() const { return canvas->Find("Biomes/Biome1/Lock")->ActiveSelf(); }

    uv::Object* canvas = nullptr;
    BiomeSelectionController* entry = nullptr;
    BiomeFloorSelector* first = nullptr;
    BiomeFloorSelector* fifth = nullptr;
};

TEST_F(SecondBiomeLiftTest, ItIsLockedUntilTheFirstBossAndThenOpensFloorByFloor)
{
    // A new game: the first biome's floors only.
    EXPECT_EQ(entry->BiomeIndex, 1);
    EXPECT_FALSE(entry->isUnlocked);
    EXPECT_TRUE(LockShown());
    EXPECT_TRUE(first->IsLocked());
    EXPECT_TRUE(fifth->IsLocked());
    first->FloorButton->onClick.Invoke();
    EXPECT_FALSE(ConfirmationPanelController::current()->GetObject().ActiveSelf()) << "a locked floor starts nothing";

    // Deep in the first biome, its boss not beaten yet: still locked.
    Progress().LastFloor = 5;
    ShowAgain();
    EXPECT_FALSE(entry->isUnlocked);
    EXPECT_TRUE(first->IsLocked());

    // The first boss's floor mark where the player stands, as its death leaves it.
    uv::SpawnOptions at;
    at.position = player->Position();
    Spawn("templates/boss/FloorMark", at);
    Frames(3);
    EXPECT_EQ(Progress().LastBiome, 1);
    EXPECT_EQ(Progress().LastFloor, 9);
    ShowAgain();
    EXPECT_TRUE(entry->isUnlocked);
    EXPECT_TRUE(entry->isLast);
    EXPECT_FALSE(LockShown());
    EXPECT_FALSE(first->IsLocked());
    EXPECT_TRUE(fifth->IsLocked()) << "floor 13 opens once it is reached";

    // Floor 13 reached in a run of the second biome.
    Progress().LastFloor = 13;
    ShowAgain();
    EXPECT_FALSE(fifth->IsLocked());
}

TEST_F(SecondBiomeLiftTest, ItsFloorButtonsStartTheSecondBiomeAtItsForcedFloors)
{
    struct Case {
        const char* floor;
        int32_t fixedFloor, number;
    };
    Progress().LastBiome = 1;
    Progress().LastFloor = 13;
    ShowAgain();
    for (const Case& c : {Case{"Floor9", 0, 9}, Case{"Floor13", 1, 13}}) {
        SCOPED_TRACE(c.floor);
        BiomeFloorSelector* floor = Floor(c.floor);
        ASSERT_FALSE(floor->IsLocked());
        EXPECT_EQ(floor->FloorNumber->text, std::to_string(c.number));
        floor->FloorButton->onClick.Invoke();
        ConfirmationPanelController* panel = ConfirmationPanelController::current();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->GetObject().ActiveSelf());
        EXPECT_EQ(panel->changeScene->Scene, ScenesIndex::Biome_2);
        EXPECT_EQ(Progress().TargetFixedFloor, c.fixedFloor);
        EXPECT_EQ(Progress().TargetFloor, c.number);
        panel->GetObject().SetActive(false);
    }
}

}  // namespace
