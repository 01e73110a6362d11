// The shipped catalogue: every record file loads, the catalogue template names them all in lists
// whose ids survive a round trip, the authored numbers keep the rules the game relies on, and a
// broken record stops with an error naming its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "items/BulletStats.h"
#include "items/Coins.h"
#include "items/ItemDataBase.h"
#include "items/OreItem.h"
#include "items/OresRock.h"
#include "items/Pickaxe.h"
#include "items/RangeWeapon.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;

/// Content paths of every record file under content/data/items ("data/items/ores/Lowrone").
std::vector<std::string> ShippedRecordPaths()
{
    // UV_SOURCE_DIR is a string literal from the build, joined here to the text after it, so the
    // test finds the files from any working directory.
    const fs::path content = UV_SOURCE_DIR "/content";
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(content / "data/items")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The path is cut to the form LoadAsset takes: "content/data/items/ores/Lowrone.json"
        // becomes "data/items/ores/Lowrone". generic_string gives forward slashes on every
        // platform, as content paths need.
        std::string rel = fs::relative(entry.path(), content).replace_extension().generic_string();
        paths.push_back(rel);
    }
    // The order in which a directory is walked is not specified. Sorting makes the tests visit the
    // records, and report failures, in the same order everywhere.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class ShippedCatalogueTest : public WorldTest {
protected:
    // The component belongs to the spawned object, so the pointer is good only as long as the
    // test's world keeps that object. Callers check it for null before use.
    ItemDataBase* Catalogue() { return Spawn("templates/items/ItemDataBase")->GetComponent<ItemDataBase>(); }

    // Loads every shipped record and keeps those that are a T. Derived kinds count as well, so
    // asking for a base type also returns the more special records.
    template <class T>
    std::vector<std::shared_ptr<T>> All()
    {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& path : ShippedRecordPaths()) {
            if (auto r = std::dynamic_pointer_cast<T>(uv::resources::LoadAsset(path))) out.push_back(r);
        }
        return out;
    }
};

TEST_F(ShippedCatalogueTest, EveryRecordFileLoadsAsACatalogueRecord)
{
    auto paths = ShippedRecordPaths();
    // Without a lower bound, a wrong or empty folder would give an empty list and the loop below
    // would pass without checking anything.
    ASSERT_GE(paths.size(), 30u);
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        std::shared_ptr<uv::Asset> a;
        ASSERT_NO_THROW(a = uv::resources::LoadAsset(path));
        // These are the base kinds, and a derived record passes through its base. A null result
        // fails as well, since every cast of it gives null.
        const bool known = dynamic_cast<Item*>(a.get()) || dynamic_cast<CharacterSkin*>(a.get()) ||
                           dynamic_cast<PlayerPets*>(a.get()) || dynamic_cast<Ulti*>(a.get()) ||
                           dynamic_cast<BulletStats*>(a.get()) || dynamic_cast<OresRock*>(a.get());
        EXPECT_TRUE(known) << "a record of another kind under data/items";
    }
}

TEST_F(ShippedCatalogueTest, TemplateBecomesTheCatalogueAndEveryIdRoundTrips)
{
    ItemDataBase* catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    ItemDataBase& db = *catalogue;
    Frames(1);
    EXPECT_EQ(ItemDataBase::current(), &db);

    // One check serves all four lists, with the lookup passed in as a function. A failed ASSERT
    // leaves only this lambda, so the remaining lists are still checked.
    auto check = [](const auto& list, auto get, const char* name) {
        SCOPED_TRACE(name);
        ASSERT_GE(list.size(), 2u) << "a placeholder at 0 and at least one record";
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_TRUE(list[i]) << "position " << i << " is empty";
            // Position 0 is the placeholder and no lookup hands it out.
            if (i == 0) {
                // The placeholder is present in the list, but id 0 must still give an empty
                // reference.
                EXPECT_FALSE(get(0));
                continue;
            }
            auto record = get(static_cast<int32_t>(i));
            EXPECT_EQ(record.get(), list[i].get());
        }
    };
    check(db.ItemsDataBase, [&](int32_t id) { return db.GetItem(id); }, "ItemsDataBase");
    check(db.SkinDataBase, [&](int32_t id) { return db.GetSkin(id); }, "SkinDataBase");
    check(db.UltiDataBase, [&](int32_t id) { return db.GetUlti(id); }, "UltiDataBase");
    check(db.PetsDataBase, [&](int32_t id) { return db.GetPet(id); }, "PetsDataBase");

    // Id back from record: a record listed twice would save under its first position only.
    for (size_t i = 1; i < db.ItemsDataBase.size(); ++i) EXPECT_EQ(db.GetId(db.GetItem(static_cast<int32_t>(i))), static_cast<int32_t>(i));
    // If one skin stood at positions 2 and 5, id 5 would come back as 2 and fail here.
    for (size_t i = 1; i < db.SkinDataBase.size(); ++i) EXPECT_EQ(db.GetId(db.GetSkin(static_cast<int32_t>(i))), static_cast<int32_t>(i));
    for (size_t i = 1; i < db.UltiDataBase.size(); ++i) EXPECT_EQ(db.GetId(db.GetUlti(static_cast<int32_t>(i))), static_cast<int32_t>(i));
    for (size_t i = 1; i < db.PetsDataBase.size(); ++i) EXPECT_EQ(db.GetId(db.GetPet(static_cast<int32_t>(i))), static_cast<int32_t>(i));
}

TEST_F(ShippedCatalogueTest, EveryShippedItemSkinUltiAndPetHasAnId)
{
    // A record missing from its list would be saved as -1 and lost on loading.
    ItemDataBase* catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    ItemDataBase& db = *catalogue;
    // (The placeholders are listed at 0, so every shipped record has an id of 0 or above.)
    for (const auto& r : All<Item>()) EXPECT_GE(db.GetId(r.get()), 0) << r->assetPath;
    for (const auto& r : All<CharacterSkin>()) EXPECT_GE(db.GetId(r.get()), 0) << r->assetPath;
    for (const auto& r : All<Ulti>()) EXPECT_GE(db.GetId(r.get()), 0) << r->assetPath;
    for (const auto& r : All<PlayerPets>()) EXPECT_GE(db.GetId(r.get()), 0) << r->assetPath;
}

TEST_F(ShippedCatalogueTest, RocksHaveDescendingThresholdsEndingAtZeroAndAPickaxeOfTheirTier)
{
    // The tiers for which a pickaxe exists are gathered first, because the rocks below are matched
    // against exactly these numbers.
    std::set<int32_t> tiers;
    for (const auto& p : All<Pickaxe>()) {
        tiers.insert(p->Tier);
        EXPECT_EQ(p->WeaponType, AttackType::Pickaxe) << p->assetPath;
        EXPECT_GT(p->WeaponDamage, 0) << p->assetPath;
    }
    auto rocks = All<OresRock>();
    ASSERT_EQ(rocks.size(), 8u) << "small and big rocks of tiers 1 to 3, and the second biome's prismite rocks";
    for (const auto& rock : rocks) {
        SCOPED_TRACE(rock->assetPath);
        // The two lists run in parallel, with a drop count for each threshold at the same
        // position, so they must have the same length: 3 for small rocks and 4 for the others.
        const size_t n = rock->_size == OresSize::Small ? 3 : 4;
        ASSERT_EQ(rock->HealthThreshold.size(), n);
        ASSERT_EQ(rock->DropOresInThreshold.size(), n);
        // The first threshold lies below full health, so an undamaged rock has not passed any of
        // them yet.
        EXPECT_LT(rock->HealthThreshold.front(), rock->MaxHealth);
        // Read backwards the list must rise, and less_equal also rejects equal neighbours. For
        // example 60, 30, 30, 0 fails on the repeated 30, while 60, 30, 10, 0 passes.
        EXPECT_TRUE(std::is_sorted(rock->HealthThreshold.rbegin(), rock->HealthThreshold.rend(), std::less_equal<>()))
            << "strictly descending";
        EXPECT_EQ(rock->HealthThreshold.back(), 0) << "the breaking hit passes the last threshold";
        for (int32_t d : rock->DropOresInThreshold) EXPECT_GT(d, 0);
        EXPECT_EQ(tiers.count(rock->OreTier), 1u) << "some pickaxe can mine it";
    }
}

TEST_F(ShippedCatalogueTest, CoinsOresAndGunsAreReadyToPlay)
{
    // A multiset keeps repeated amounts. Two gold records worth 5 would give {1, 5, 5, 25} and
    // fail, where a set would hide the second one.
    std::multiset<int32_t> gold;
    int galactic = 0;
    for (const auto& c : All<Coins>()) {
        if (c->coinType == CurrencyType::gold) gold.insert(c->amount);
        else ++galactic;
        EXPECT_EQ(c->itemType, ItemType::Coin) << c->assetPath;
    }
    EXPECT_EQ(gold, (std::multiset<int32_t>{1, 5, 25}));
    EXPECT_GE(galactic, 1);

    // Comparing whole sets checks both directions: each type listed must have a record, and no
    // record may have a type outside the list. Several records of one type are allowed.
    std::set<OreType> ores;
    for (const auto& o : All<OreItem>()) ores.insert(o->oreType);
    EXPECT_EQ(ores, (std::set<OreType>{OreType::Lowrone, OreType::Sillium, OreType::Break, OreType::Prismite}));

    auto guns = All<RangeWeapon>();
    ASSERT_GE(guns.size(), 2u);
    for (const auto& g : guns) {
        SCOPED_TRACE(g->assetPath);
        EXPECT_GT(g->MaxLocalAmmo, 0);
        EXPECT_EQ(g->ActLocalAmmo, g->MaxLocalAmmo) << "a gun comes with a full magazine";
        // This must be an ASSERT, since the lines below read through the reference.
        ASSERT_TRUE(g->Bullet);
        EXPECT_EQ(g->Bullet->type, BulletType::Player);
        EXPECT_GT(g->Bullet->Velocity, 0);
        EXPECT_GT(g->Bullet->MaxDist, 0);
    }
}

TEST_F(ShippedCatalogueTest, SkinVariationsExistInTheirAnimationSet)
{
    // Walking picks "Character_Caminata_<k>" and idling "Character_Idle_<k>" for k below the counts.
    for (const auto& skin : All<CharacterSkin>()) {
        if (!skin->Animations) continue;  // the placeholder
        SCOPED_TRACE(skin->assetPath);
        // k is drawn from 0 up to the count, so a count of 0 would leave no animation to choose.
        EXPECT_GE(skin->WalkingVariations, 1);
        EXPECT_GE(skin->IdleVariations, 1);
        // The numbering starts at 0 without gaps: a count of 3 needs the states ending in _0, _1
        // and _2.
        for (int k = 0; k < skin->WalkingVariations; ++k)
            EXPECT_GE(skin->Animations->FindState("Character_Caminata_" + std::to_string(k)), 0) << k;
        for (int k = 0; k < skin->IdleVariations; ++k)
            EXPECT_GE(skin->Animations->FindState("Character_Idle_" + std::to_string(k)), 0) << k;
    }
}

// ---- Broken records ---------------------------------------------------------------------------

struct BrokenCase {
    const char* path;   // what is loaded: a record ("data/...") or a template ("broken/...")
    const char* file;   // the file the error must name
    const char* where;  // the place inside it
    const char* what;   // what was expected
};

class BrokenRecordTest : public WorldTest, public ::testing::WithParamInterface<BrokenCase> {
protected:
    // The broken files live under a content root of their own, so the checks on the shipped
    // records never come across them.
    BrokenRecordTest() : WorldTest(UV_SOURCE_DIR "/tests/content/items") {}
};

TEST_P(BrokenRecordTest, StopsWithAContentErrorNamingTheFile)
{
    const BrokenCase& c = GetParam();
    // rfind with start position 0 can match only at the beginning, so this is a test for the
    // prefix.
    const bool isTemplate = std::string(c.path).rfind("broken/", 0) == 0;
    size_t before = world->ObjectCount();
    try {
        if (isTemplate) Spawn(c.path);
        else uv::resources::LoadAsset(c.path);
        // FAIL records the failure and returns from the test, so a file that loads without
        // complaint ends here. An exception of another type is not caught below and also fails the
        // test.
        FAIL() << "no error for " << c.path;
    } catch (const uv::ContentError& e) {
        std::string msg = e.what();
        // The file must match exactly, while the place and the reason only have to occur somewhere
        // in the message.
        EXPECT_EQ(e.File(), c.file) << msg;
        EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    }
    // A template can fail after part of it has been built, so the number of objects must be back
    // at its earlier value.
    EXPECT_EQ(world->ObjectCount(), before) << "nothing is left half-built";
}

// For a bad reference the error names the file that holds the reference, not the missing one:
// MissingBullet.json is reported at /Bullet. Places inside lists carry the position, so
// /ItemsDataBase/1 is the second entry.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRecordTest,
    ::testing::Values(
        BrokenCase{"data/broken/TierInWords", "data/broken/TierInWords.json", "/Tier", "expected a whole number"},
        BrokenCase{"data/broken/MisspelledField", "data/broken/MisspelledField.json", "/oreKind", "unknown field"},
        BrokenCase{"data/broken/ModifierByName", "data/broken/ModifierByName.json", "/Effect/0/StatToModify",
                   "unknown name 'Lucky'"},
        BrokenCase{"data/broken/MissingBullet", "data/broken/MissingBullet.json", "/Bullet",
                   "no asset at 'data/NoSuchBullet'"},
        BrokenCase{"data/broken/BulletIsAnOre", "data/broken/BulletIsAnOre.json", "/Bullet", "another type"},
        BrokenCase{"broken/SkinAmongItems", "broken/SkinAmongItems.json", "/components/0/fields/ItemsDataBase/1",
                   "another type"},
        BrokenCase{"broken/MissingRecord", "broken/MissingRecord.json", "/components/0/fields/PetsDataBase/0",
                   "no asset at 'data/NoSuchPet'"}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) {
        // Only the part after the last slash becomes the test's name, since GoogleTest allows no
        // slashes there: "data/broken/TierInWords" gives "TierInWords". These last parts must
        // therefore differ between the cases.
        std::string name = p.param.path;
        return name.substr(name.rfind('/') + 1);
    });

}  // namespace
