// Chests: opening once, the loot dropping at the moment the opening animation chooses, and the
// weighted chest spawner.
#include "world/ChestController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MineTestSupport.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "world/Drops.h"
#include "world/chestSpawner.h"

namespace {

class ChestTest : public MineTest {
protected:
    static constexpr uv::Vec2 kChestAt{12, 5};

    /// The shipped wooden chest with a table that always drops 2 to 4 Lowrone and a health potion.
    ChestController* Chest()
    {
        uv::SpawnOptions options;
        options.position = kChestAt;
        uv::Object* o = Spawn("templates/world/chests/WoodenChest", options);
        auto* chest = o->GetComponent<ChestController>();
        // The table built here replaces whatever loot the template carries, so the expected drops
        // depend on this function alone. Both entries are guaranteed and therefore stay out of the
        // weighted rolls, which can add nothing to the two results. The potion leaves hasAmount
        // unset, so its rolled amount is 0.
        auto table = std::make_shared<Drops>();
        Drop ore;
        ore.itemToDrop = {uv::resources::LoadTemplate("templates/items/drops/Lowrone")};
        ore.isGaranted = true;
        ore.hasAmount = true;
        ore.amountRange = {2, 4};
        Drop potion;
        potion.itemToDrop = {uv::resources::LoadTemplate("templates/items/drops/HealthPotion")};
        potion.isGaranted = true;
        table->DropsList = {ore, potion};
        chest->loot = {table};
        return chest;
    }
};

uv::TemplateRef ChestTemplate(const std::string& name)
{
    return {uv::resources::LoadTemplate("templates/world/chests/" + name)};
}

}  // namespace

TEST_F(ChestTest, OpeningPlaysTheOpeningAndTheLootDropsOnceAtItsDropMoment)
{
    ChestController* chest = Chest();
    auto* anim = chest->GetComponent<uv::Animator>();
    // The animator needs a frame to enter its starting state before the state name can be checked.
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Chest_Closed");
    EXPECT_TRUE(Items().empty());

    // The capture has to begin before the chest opens, because the amounts are logged while the
    // loot spawns.
    uv::log::Capture log;
    chest->OpenChest();
    EXPECT_TRUE(chest->isOpen);
    EXPECT_EQ(anim->CurrentStateName(), "Chest_Open");
    EXPECT_TRUE(Items().empty()) << "nothing before the lid is up";
    // Stepping frame by frame stops at the first frame with loot, wherever the clip places that
    // moment. The limit of 60 ends the wait if nothing drops, and the size check below then fails
    // instead of the test hanging.
    for (int i = 0; i < 60 && Items().empty(); ++i) Frames(1);
    const std::vector<ItemObject*> loot = Items();
    ASSERT_EQ(loot.size(), 2u);
    EXPECT_EQ(loot[0]->item.get(), uv::resources::Load<Item>("data/items/ores/Lowrone").get());
    EXPECT_GE(loot[0]->PrevStack, 2);
    EXPECT_LE(loot[0]->PrevStack, 4);
    // Zero is the amount of an entry without a range and stands for a single unit, not for an
    // empty stack.
    EXPECT_EQ(loot[1]->PrevStack, 0);
    EXPECT_TRUE(log.Contains("Lowrone has " + std::to_string(loot[0]->PrevStack)));
    EXPECT_TRUE(log.Contains("HealthPotion has 0"));

    // Opening again, and the animation run to its end and beyond: no more loot.
    chest->OpenChest();
    Seconds(2);
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_EQ(anim->CurrentStateName(), "Chest_Open");
}

TEST_F(ChestTest, ThePlayerOpensItWithTheUseButtonWhichItThenWithdraws)
{
    uv::Object* button = world->CreateObject("UseButton");
    button->SetActive(false);
    pc->UseButton = button;
    ChestController* chest = Chest();
    // The count is taken while the player is still away from the chest, so the later difference of
    // one is the chest's own listener and others already hooked do not matter.
    const size_t hooked = pc->OnUse.ListenerCount();
    player->SetPosition(kChestAt + uv::Vec2{0.8f, 0});
    Frames(3);
    ASSERT_TRUE(button->ActiveSelf()) << "offered at the chest";
    ASSERT_EQ(pc->OnUse.ListenerCount(), hooked + 1);

    pc->OnUse.Invoke();
    EXPECT_TRUE(chest->isOpen);
    EXPECT_FALSE(button->ActiveSelf()) << "nothing left to use";
    EXPECT_EQ(pc->OnUse.ListenerCount(), hooked);

    // Walking away and back offers nothing any more.
    player->SetPosition({-20, -20});
    // The player has to leave the chest's reach for some frames first; otherwise the return would
    // not be a new approach and the unchanged button would prove nothing.
    Frames(3);
    player->SetPosition(kChestAt + uv::Vec2{0.8f, 0});
    Frames(3);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(pc->OnUse.ListenerCount(), hooked);
}

TEST_F(ChestTest, ASpawnerPicksChestsByWeightAndPlacesOneWhereItStands)
{
    chestSpawner spawner;
    // The weights add up to 5, giving shares of 3/5, 1/5 and 1/5. Unlike a drop table, the spawner
    // adds no share of its own for nothing: the entry with an empty template is what makes a pick
    // come out empty.
    spawner.ChestToSpawn = {{ChestTemplate("WoodenChest"), 3}, {ChestTemplate("GoldenChest"), 1}, {{}, 1}};
    std::map<std::string, int> picks;
    constexpr int kPicks = 20000;
    for (int i = 0; i < kPicks; ++i) {
        uv::TemplateRef t = spawner.SpawnChest();
        ++picks[t ? t.tmpl->path : ""];
    }
    // With 20000 picks the standard deviation of a share of 0.6 is about 0.0035, so a tolerance of
    // 0.015 leaves more than four deviations for chance.
    EXPECT_NEAR(picks["templates/world/chests/WoodenChest"] / double(kPicks), 0.6, 0.015);
    EXPECT_NEAR(picks["templates/world/chests/GoldenChest"] / double(kPicks), 0.2, 0.015);
    EXPECT_NEAR(picks[""] / double(kPicks), 0.2, 0.015);

    chestSpawner empty;
    EXPECT_FALSE(empty.SpawnChest()) << "an empty list picks nothing";

    uv::Object* at = world->CreateObjectInactive("Spawner");
    at->SetPosition({-6, 3});
    // The list is filled while the object is inactive, since the spawner picks when it first runs.
    // A single entry holds the whole weight, so the golden chest is certain.
    at->AddComponent<chestSpawner>()->ChestToSpawn = {{ChestTemplate("GoldenChest"), 1}};
    at->SetActive(true);
    Frames(1);
    const auto chests = world->FindAll<ChestController>();
    ASSERT_EQ(chests.size(), 1u);
    ExpectVec(chests[0]->GetObject().Position(), {-6, 3}, "at the spawner");
    Frames(5);
    EXPECT_EQ(world->FindAll<ChestController>().size(), 1u) << "only when it first runs";
}
