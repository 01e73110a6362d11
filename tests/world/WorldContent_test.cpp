// The mine's shipped content: every catalogue item can lie on the floor, every rock template is a
// working rock of its record, and the chests, their tables and the spawner fit together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "MineTestSupport.h"
#include "items/OreItem.h"
#include "items/OresRock.h"
#include "platform/animation/animation.h"
#include "platform/render/render.h"
#include "world/ChestController.h"
#include "world/Drops.h"
#include "world/LerpItem.h"
#include "world/OreController.h"
#include "world/chestSpawner.h"

namespace {

// Spawns the shipped items, rocks and chests one after another and checks that their components
// agree with the records behind them. ContentFiles lists the JSON files of a content folder as
// sorted paths in the form Spawn takes, so a new chest is covered without a change here, while the
// number of rocks is fixed at eight. Catalogue items come from the item database template instead.
// Several checks are fatal because the lines after them use the pointer or index just tested.
std::vector<std::string> ContentFiles(const std::string& folder)
{
    const std::filesystem::path root = UV_SOURCE_DIR "/content";
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
        if (entry.path().extension() != ".json") continue;
        // Turns a file into its content path: content/templates/world/chests/A.json becomes
        // templates/world/chests/A, with forward slashes on every platform.
        paths.push_back(std::filesystem::relative(entry.path(), root).replace_extension().generic_string());
    }
    // A directory iterator gives no fixed order; sorting keeps the order of the checks the same
    // from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

using WorldContentTest = MineTest;

}  // namespace

TEST_F(WorldContentTest, EveryCatalogueItemHasAWorldObjectThatStandsForIt)
{
    // The list is read from the template's JSON, from its first component. Putting another
    // component in front of it would break this lookup.
    const uv::Json list = uv::resources::LoadJson("templates/items/ItemDataBase")["components"][0]["fields"]["ItemsDataBase"];
    // With only the placeholder in the list the loop would not run at all and the test would pass
    // without checking anything.
    ASSERT_GT(list.size(), 1u);
    for (size_t i = 1; i < list.size(); ++i) {  // 0 is the placeholder, never handed out
        const std::string path = list[i].get<std::string>();
        auto record = uv::resources::Load<Item>(path);
        ASSERT_TRUE(record->itemObject) << path;
        uv::SpawnOptions options;
        options.position = uv::Vec2{40, 40};
        uv::Object* o = uv::Spawn(record->itemObject, options);
        const auto* item = o->GetComponent<ItemObject>();
        ASSERT_NE(item, nullptr) << path;
        // Compares addresses: the object must hold the very record that names it, not another one
        // with equal values.
        EXPECT_EQ(item->item.get(), record.get()) << path;
        EXPECT_EQ(item->IO.get(), SharedObserver().get()) << path << ": the observer the inventory listens to";
        EXPECT_GT(item->MagnetSpeed, 0) << path;
        EXPECT_EQ(o->Layer(), 11) << path;
        ASSERT_NE(o->GetComponent<uv::Rigidbody>(), nullptr) << path;
        EXPECT_EQ(o->GetComponent<uv::Rigidbody>()->Type(), uv::BodyType::Dynamic) << path;
        ASSERT_NE(o->GetComponent<uv::CircleCollider>(), nullptr) << path;
        EXPECT_TRUE(o->GetComponent<uv::CircleCollider>()->IsTrigger()) << path;
        ASSERT_NE(o->GetComponent<LerpItem>(), nullptr) << path;
        EXPECT_FALSE(o->GetComponent<LerpItem>()->Enabled()) << path << ": it bobs once it lands";
        EXPECT_EQ(o->GetComponent<uv::SpriteRenderer>()->sprite, record->Sprite) << path;
        world->Destroy(o);
    }
    Frames(1);
}

TEST_F(WorldContentTest, OreFromARockLandsJustInFrontOfItWithinTheMagnetsReach)
{
    const uv::Vec2 rock{-30, 0};
    std::vector<ItemObject*> ores;
    // Forty pieces are dropped at one point because a single landing says little about the spread;
    // the limits below must hold for each of them.
    for (int i = 0; i < 40; ++i) {
        uv::SpawnOptions options;
        options.position = rock;
        ores.push_back(Spawn("templates/items/drops/Lowrone", options)->GetComponent<ItemObject>());
    }
    // Time for the drops to land. Positions mean nothing before that, so onFloor is asserted ahead
    // of each measurement.
    Seconds(0.7f);
    float lowest = rock.y, highest = rock.y;
    for (const ItemObject* ore : ores) {
        ASSERT_TRUE(ore->onFloor);
        const uv::Vec2 at = ore->GetObject().Position() - rock;
        // The allowed area is relative to the rock: up to 2.4 to either side, and from 0.3 above
        // it to 1.9 below.
        EXPECT_LE(std::abs(at.x), 2.4f);
        EXPECT_LE(at.y, 0.3f);
        EXPECT_GE(at.y, -1.9f);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    // Pieces that all landed on one spot beside the rock would pass the limits above, but they
    // fail here, as at least one has to lie more than 0.8 below it.
    EXPECT_LT(lowest, -0.8f) << "the landing spreads";
}

TEST_F(WorldContentTest, EveryRockTemplateIsAWorkingRockOfItsRecord)
{
    const std::vector<std::string> rocks = ContentFiles("templates/world/rocks");
    ASSERT_EQ(rocks.size(), 8u) << "small and big rocks of tiers 1 to 3, and the second biome's prismite rocks";
    for (const std::string& path : rocks) {
        uv::SpawnOptions options;
        options.position = uv::Vec2{-40, 40};
        uv::Object* o = Spawn(path, options);
        const auto* rock = o->GetComponent<OreController>();
        ASSERT_NE(rock, nullptr) << path;
        const OresRock& r = *rock->RockStats;
        EXPECT_EQ(rock->ActHealth(), r.MaxHealth) << path;
        // Small rocks have three damage thresholds and the other size has four; the ore drops are
        // listed one per threshold.
        const size_t stages = r._size == OresSize::Small ? 3 : 4;
        ASSERT_EQ(r.HealthThreshold.size(), stages) << path;
        EXPECT_EQ(r.DropOresInThreshold.size(), stages) << path;
        EXPECT_EQ(r.HealthThreshold.back(), 0) << path;
        // Strictly falling thresholds that end at 0 give each stage its own range of health and
        // let the last one coincide with the broken rock.
        for (size_t k = 1; k < stages; ++k) EXPECT_GT(r.HealthThreshold[k - 1], r.HealthThreshold[k]) << path;
        ASSERT_FALSE(r.Variations.empty()) << path;
        for (const auto& look : r.Variations) {
            // The upper end is included: State_0 is the look before any threshold is reached,
            // followed by one state per threshold. A small rock therefore needs State_0 to
            // State_3.
            for (size_t s = 0; s <= stages; ++s)
                EXPECT_GE(look->FindState("State_" + std::to_string(s)), 0) << path << " stage " << s;
        }
        EXPECT_TRUE(rock->OnHitFeedback) << path;
        EXPECT_TRUE(rock->OnDestroyFeedback) << path;
        EXPECT_EQ(rock->OreSprite.Get(), o->GetComponent<uv::SpriteRenderer>()) << path;
        EXPECT_NE(o->Find("Collision"), nullptr) << path;

        // Its ore is an ore of its tier: Lowrone, Sillium, then Break or (in the second biome) Prismite.
        ASSERT_TRUE(r.OreToDrop) << path;
        uv::Object* ore = uv::Spawn(r.OreToDrop, options);
        const auto* oreItem = dynamic_cast<const OreItem*>(ore->GetComponent<ItemObject>()->item.get());
        ASSERT_NE(oreItem, nullptr) << path;
        // The enum value plus one is the tier, so value 0 gives tier 1. Prismite shares tier 3
        // with Break, so its own value can't be used and it has a separate branch.
        const int oreTier = oreItem->oreType == OreType::Prismite ? 3 : static_cast<int>(oreItem->oreType) + 1;
        EXPECT_EQ(oreTier, r.OreTier) << path;
        world->Destroy(ore);
        world->Destroy(o);
    }
    Frames(1);
}

TEST_F(WorldContentTest, ChestsOpenOnTheirAnimationAndTheirTablesDropItems)
{
    const std::vector<std::string> chests = ContentFiles("templates/world/chests");
    ASSERT_FALSE(chests.empty());
    for (const std::string& path : chests) {
        uv::Object* o = Spawn(path);
        const auto* chest = o->GetComponent<ChestController>();
        ASSERT_NE(chest, nullptr) << path;
        ASSERT_TRUE(chest->loot) << path;
        const uv::AnimationSet* set = o->GetComponent<uv::Animator>()->GetAnimationSet();
        ASSERT_NE(set, nullptr) << path;
        const int open = set->FindState("Chest_Open");
        // A negative index means the state was not found. This has to be ruled out before the cast
        // to size_t, which would turn it into a huge index.
        ASSERT_GE(open, 0) << path;
        const auto& clip = set->states[static_cast<size_t>(open)].clip;
        EXPECT_FALSE(clip.loop) << path << ": a looping opening would drop the loot again";
        int drops = 0;
        for (const auto& e : clip.events) drops += e.operation == "DropLoot" ? 1 : 0;
        // Exactly one event: with none the opening would drop no loot, with two it would drop it
        // twice.
        EXPECT_EQ(drops, 1) << path;

        float total = 0;
        for (const Drop& d : chest->loot->DropsList) {
            // Guaranteed drops stay out of the sum. For example, chances of 30 and 70 beside a
            // guaranteed item must be stored as a total of 100.
            if (!d.isGaranted) total += d.ChanceToDrop;
            ASSERT_TRUE(d.itemToDrop) << path;
            uv::Object* item = uv::Spawn(d.itemToDrop);
            EXPECT_NE(item->GetComponent<ItemObject>(), nullptr) << path;
            world->Destroy(item);
        }
        EXPECT_FLOAT_EQ(chest->loot->totalChances, total) << path << ": the authored total is up to date";
        world->Destroy(o);
    }
    Frames(1);

    uv::Object* spawner = Spawn("templates/world/ChestSpawner");
    ASSERT_NE(spawner->GetComponent<chestSpawner>(), nullptr);
    for (const chestChances& c : spawner->GetComponent<chestSpawner>()->ChestToSpawn) {
        // An entry without a chest is allowed in the spawner's list, so there is nothing to spawn
        // or check for it.
        if (!c.Chest) continue;
        uv::Object* chest = uv::Spawn(c.Chest);
        EXPECT_NE(chest->GetComponent<ChestController>(), nullptr) << c.Chest.tmpl->path;
        world->Destroy(chest);
    }
}
