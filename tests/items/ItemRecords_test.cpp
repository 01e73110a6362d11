// The catalogue records themselves: what a new record starts with, the field lists every kind
// shares, the weapon kinds fixed on load, the shared magazine, and the ore rock's helpers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "items/Ammo.h"
#include "items/Coins.h"
#include "items/Collectable.h"
#include "items/Consumable.h"
#include "items/Item.h"
#include "items/MeleeWeapon.h"
#include "items/OreItem.h"
#include "items/OresRock.h"
#include "items/Pickaxe.h"
#include "items/PlayerPets.h"
#include "items/RangeWeapon.h"
#include "items/Weapon.h"
#include "platform/content/fields.h"
#include "platform/core/random.h"
#include "support/world_fixture.h"

namespace {

// These names are compared with the written JSON keys character by character and in this order, so
// StartingGrvity has to stay spelled as it is in the record. Adding, renaming or moving a field of
// Item means changing this list, and through Concat that changes what is expected of the derived
// kinds too.
const std::vector<std::string> kItemFields = {"Sprite", "Name", "Description", "InternalDescription", "itemType",
                                              "Rarity", "inventorySprite", "MaxStack", "BuyPrice", "SellPrice",
                                              "itemObject", "JumpForce", "StartingGrvity", "JumpSideRange",
                                              "TimeFallRange"};
const std::vector<std::string> kWeaponFields = {"WeaponType", "WeaponObject", "WeaponDamage", "DashExtraDamage",
                                                "StaminaUsage", "HoldingDebuffSpeed", "UsingDebuffSpeed", "UseDelay"};

// The first list comes in by value, so appending leaves the shared constants alone and calls can
// be nested. For MeleeWeapon, 15 item names plus 8 weapon names plus its own 5 give 28, in that
// order.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Hides the record class behind two functions, so one test body can create and write ten different
// kinds.
struct KindCase {
    const char* name;
    std::function<std::shared_ptr<Item>()> make;
    std::function<uv::OrderedJson(const Item&)> write;  // through the record's own field list
    std::vector<std::string> fields;                    // every field, in order
};

// Both lambdas are made for the same T, and that is what makes the static_cast valid: write may
// only get an item that came from make of the same case. The cast hands WriteRecord the real class
// instead of the base.
template <class T>
KindCase Kind(const char* name, std::vector<std::string> fields)
{
    return {name, [] { return std::shared_ptr<Item>(std::make_shared<T>()); },
            [](const Item& item) { return uv::WriteRecord(static_cast<const T&>(item)); }, std::move(fields)};
}

class ItemKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ItemKindTest, StartsWithTheItemDefaultsAndListsTheBaseFieldsFirst)
{
    const KindCase& c = GetParam();
    std::shared_ptr<Item> item = c.make();
    uv::OrderedJson written = c.write(*item);

    // The defaults are read through the base class for every kind, so a derived constructor that
    // changes one of them fails here under its own kind's name.
    EXPECT_EQ(item->MaxStack, 99);
    EXPECT_EQ(item->JumpForce, 5);
    EXPECT_EQ(item->StartingGrvity, 3);
    EXPECT_EQ(item->JumpSideRange.x, -3);
    EXPECT_EQ(item->JumpSideRange.y, 3);
    EXPECT_FLOAT_EQ(item->TimeFallRange.x, 0.4f);
    EXPECT_FLOAT_EQ(item->TimeFallRange.y, 0.6f);
    // Coins and weapons start as Ore as well: constructing a derived record does not adjust
    // itemType, so another value has to come from the record's data or from code.
    EXPECT_EQ(item->itemType, ItemType::Ore);
    EXPECT_EQ(item->Rarity, ItemRarity::VeryCommon);
    EXPECT_EQ(item->BuyPrice, 0);
    EXPECT_EQ(item->SellPrice, 0);
    EXPECT_TRUE(item->Name.empty());
    EXPECT_TRUE(item->inventorySprite.sheet.empty());
    EXPECT_FALSE(item->itemObject);

    // OrderedJson keeps keys in the order they were inserted, so walking it gives the order of
    // writing. Comparing whole lists catches a missing, an extra and a misplaced field alike.
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, c.fields) << c.name << ": fields written in declaration order, base fields first";
}

// Collectable expects the plain item list because it writes no field of its own. The last argument
// turns the kind's name into the test name, so these names have to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ItemKindTest,
    ::testing::Values(
        Kind<Item>("Item", kItemFields),
        Kind<Ammo>("Ammo", Concat(kItemFields, {"amount"})),
        Kind<Coins>("Coins", Concat(kItemFields, {"coinType", "amount"})),
        Kind<Collectable>("Collectable", kItemFields),
        Kind<Consumable>("Consumable", Concat(kItemFields, {"Effect", "Duration"})),
        Kind<OreItem>("OreItem", Concat(kItemFields, {"oreType"})),
        Kind<Weapon>("Weapon", Concat(kItemFields, kWeaponFields)),
        Kind<MeleeWeapon>("MeleeWeapon", Concat(Concat(kItemFields, kWeaponFields),
                                                {"WeaponLv", "AttackRange", "PreAttackTime", "AttackTime", "BlurWeapon"})),
        Kind<RangeWeapon>("RangeWeapon", Concat(Concat(kItemFields, kWeaponFields),
                                                {"WeaponLv", "ReloadTime", "MaxLocalAmmo", "Bullet", "ActLocalAmmo"})),
        Kind<Pickaxe>("Pickaxe", Concat(Concat(kItemFields, kWeaponFields),
                                        {"Tier", "PrePickaxeTime", "PickaxeTime", "BlurWeapon"}))),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

TEST(CatalogueRecordDefaults, RocksStartWithTwoZeroThresholdsAndPetsWithoutModifiers)
{
    OresRock rock;
    EXPECT_EQ(rock.HealthThreshold, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(rock.DropOresInThreshold, (std::vector<int32_t>{0, 0}));
    EXPECT_TRUE(PlayerPets().PetModifiers.empty());
}

TEST(CatalogueRecordDefaults, WeaponsMadeInCodeHaveTheirKindToo)
{
    // No file is read here, so the kind has to come from construction; the load test below checks
    // separately that a file cannot override it.
    EXPECT_EQ(MeleeWeapon().WeaponType, AttackType::Melee);
    EXPECT_EQ(RangeWeapon().WeaponType, AttackType::Range);
}

// ---- Records read from files -----------------------------------------------------------------

class LoadedRecordTest : public WorldTest {
protected:
    // UV_SOURCE_DIR has to be a string literal, because it is joined with the path at compile
    // time. The record paths in the tests below are relative to this folder.
    LoadedRecordTest() : WorldTest(UV_SOURCE_DIR "/tests/content/items") {}
};

TEST_F(LoadedRecordTest, WeaponsTakeTheirKindOnLoadWhilePickaxesKeepTheirs)
{
    // Each file states a kind that does not match its class.
    auto sword = uv::resources::Load<MeleeWeapon>("data/SwordCalledRange");
    EXPECT_EQ(sword->WeaponType, AttackType::Melee);
    EXPECT_EQ(sword->WeaponDamage, 4) << "the other fields are read as written";

    auto gun = uv::resources::Load<RangeWeapon>("data/GunCalledPickaxe");
    EXPECT_EQ(gun->WeaponType, AttackType::Range);
    EXPECT_EQ(gun->MaxLocalAmmo, 6);
    EXPECT_EQ(gun->ActLocalAmmo, 6) << "loaded with a full magazine, whatever the file says";

    // Pickaxe is the counterpart to the two classes above: its kind is not forced on load, so what
    // the file states survives.
    auto pickaxe = uv::resources::Load<Pickaxe>("data/PickaxeCalledNone");
    EXPECT_EQ(pickaxe->WeaponType, AttackType::none);
}

TEST_F(LoadedRecordTest, FiringThroughOneReferenceEmptiesTheMagazineForEveryHolder)
{
    auto inHand = uv::resources::Load<RangeWeapon>("data/GunCalledPickaxe");
    // The same path is loaded as Item this time, yet it has to give the same object and not a
    // copy. The dynamic_cast then recovers the range weapon, and the shot taken through inHand
    // shows up as 6 - 1 = 5.
    auto inSlot = uv::resources::Load<Item>("data/GunCalledPickaxe");
    inHand->ActLocalAmmo -= 1;
    auto* seen = dynamic_cast<RangeWeapon*>(inSlot.get());
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->ActLocalAmmo, 5);
}

// ---- Ore rocks ------------------------------------------------------------------------------

struct SizeCase {
    OresSize size;
    size_t length;  // 0: unchanged
};

class ChangeTypeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ChangeTypeTest, GivesZeroedThresholdsForTheSizeClass)
{
    OresRock rock;
    rock._size = GetParam().size;
    // Length 5 matches neither 3 nor 4, and the leading values are not zero, so both effects show.
    // For Small the result must be {0, 0, 0}; merely cutting the list to three would leave {9, 5,
    // 1} and fail.
    rock.HealthThreshold = {9, 5, 1, 0, 0};
    rock.DropOresInThreshold = {1, 2, 3, 4, 5};
    rock.ChangeType();
    if (GetParam().length == 0) {
        EXPECT_EQ(rock.HealthThreshold, (std::vector<int32_t>{9, 5, 1, 0, 0}));
        EXPECT_EQ(rock.DropOresInThreshold, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    } else {
        EXPECT_EQ(rock.HealthThreshold, std::vector<int32_t>(GetParam().length, 0));
        EXPECT_EQ(rock.DropOresInThreshold, std::vector<int32_t>(GetParam().length, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChangeTypeTest,
                         ::testing::Values(SizeCase{OresSize::Small, 3}, SizeCase{OresSize::Big, 4},
                                           SizeCase{static_cast<OresSize>(7), 0}));

TEST(OresRockLooks, DrawsEveryVariationAndNothingFromAnEmptyList)
{
    OresRock rock;
    // Asked before any variation is added, since there is no valid index to draw from zero
    // entries.
    EXPECT_FALSE(rock.GetAnimations()) << "a rock without looks gives none instead of failing";

    for (int i = 0; i < 3; ++i) rock.Variations.push_back({std::make_shared<uv::AnimationSet>()});
    // A fixed seed makes the draws repeatable. With three equally likely looks, the chance that
    // 200 draws miss one is about 3 * (2/3)^200, which is practically zero.
    uv::Random::Seed(7);
    std::set<const uv::AnimationSet*> drawn;
    for (int i = 0; i < 200; ++i) {
        auto look = rock.GetAnimations();
        ASSERT_TRUE(look);
        drawn.insert(look.get());
    }
    EXPECT_EQ(drawn.size(), 3u) << "every variation comes up, and nothing outside the list";
}

}  // namespace
