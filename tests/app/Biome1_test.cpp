// The first biome as shipped: only the floor the player is on runs (the activation areas keep the
// rocks, enemies and props of the other floors inactive), going down a floor moves that with the
// player, and every floor's ladder hides under a rock the starting pickaxe breaks.
#include <gtest/gtest.h>

#include "enemies/EnemyController.h"
#include "items/Pickaxe.h"
#include "platform/content/resources.h"
#include "support/world_fixture.h"
#include "world/BiomeManager.h"
#include "world/ChestController.h"
#include "world/FloorsManager.h"
#include "world/OreController.h"
#include "world/PlayerFloor.h"

namespace {

class Biome1 : public WorldTest {
protected:
    /// How many rocks, enemies and chests under `floor` are active.
    static int Running(const FloorsManager& floor)
    {
        int n = 0;
        for (auto* c : floor.GetObject().GetComponentsInChildren<OreController>(true)) n += c->GetObject().ActiveInHierarchy();
        for (auto* c : floor.GetObject().GetComponentsInChildren<EnemyController>(true)) n += c->GetObject().ActiveInHierarchy();
        for (auto* c : floor.GetObject().GetComponentsInChildren<ChestController>(true)) n += c->GetObject().ActiveInHierarchy();
        return n;
    }

    void ExpectOnlyRunning(const FloorsManager* current)
    {
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(PlayerFloor(), current);
        for (FloorsManager* f : world->FindAll<FloorsManager>(true)) {
            SCOPED_TRACE(f->FloorName);
            if (f == current)
                EXPECT_GT(Running(*f), 5) << "the player's floor runs";
            else
                EXPECT_EQ(Running(*f), 0) << "the other floors wait";
        }
    }
};

TEST_F(Biome1, OnlyThePlayersFloorRunsAndTheLadderMovesItDown)
{
    LoadScene("Biome_1");
    Frames(3);
    BiomeManager* biome = BiomeManager::current();
    ASSERT_NE(biome, nullptr);
    ASSERT_GE(biome->FloorsOrder.size(), 3u);
    ExpectOnlyRunning(biome->FloorsOrder[0].Get());

    biome->ChangeFloor();
    Seconds(biome->transitionDuration + 0.5f);
    ExpectOnlyRunning(biome->FloorsOrder[1].Get());
}

TEST_F(Biome1, EveryLadderHidesUnderARockTheStartingPickaxeBreaks)
{
    LoadScene("Biome_1");
    Frames(1);
    auto pickaxe = uv::resources::Load<Pickaxe>("data/items/pickaxes/StonePickaxe");
    ASSERT_NE(pickaxe, nullptr);
    const auto floors = world->FindAll<FloorsManager>(true);
    ASSERT_EQ(floors.size(), 8u);
    for (FloorsManager* f : floors) {
        SCOPED_TRACE(f->FloorName);
        f->GetSpawnPoint();  // finds the map's ladder rocks
        ASSERT_GE(f->LadderOres.size(), 4u);
        for (const auto& rock : f->LadderOres) EXPECT_LE(rock.Get()->RockStats->OreTier, pickaxe->Tier);
    }
}

}  // namespace
