// Ids of the catalogue: 0 is nothing, a record's id is its first position in its list, a record
// the list lacks is -1, and an id no list can hold (a damaged save) reads as nothing with a log
// line. The catalogue is one instance per game.
#include "items/ItemDataBase.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "items/OreItem.h"
#include "platform/core/log.h"
#include "support/world_fixture.h"

namespace {

template <class T>
uv::AssetRef<T> Record()
{
    return {std::make_shared<T>()};
}

class ItemDataBaseTest : public WorldTest {
protected:
    ItemDataBaseTest()
    {
        db = world->CreateObject("Catalogue")->AddComponent<ItemDataBase>();
        // Position 0 holds a placeholder, as authored lists do.
        db->ItemsDataBase = {Record<Item>(), ore, sword, ore};
        db->SkinDataBase = {Record<CharacterSkin>(), skin};
        db->UltiDataBase = {Record<Ulti>(), ulti};
        db->PetsDataBase = {Record<PlayerPets>(), pet};
    }

    uv::AssetRef<Item> ore{std::make_shared<OreItem>()};
    uv::AssetRef<Item> sword = Record<Item>();
    uv::AssetRef<CharacterSkin> skin = Record<CharacterSkin>();
    uv::AssetRef<Ulti> ulti = Record<Ulti>();
    uv::AssetRef<PlayerPets> pet = Record<PlayerPets>();
    ItemDataBase* db = nullptr;
};

TEST_F(ItemDataBaseTest, IdZeroIsNothingEvenThoughPositionZeroHoldsARecord)
{
    EXPECT_FALSE(db->GetItem(0));
    EXPECT_FALSE(db->GetSkin(0));
    EXPECT_FALSE(db->GetUlti(0));
    EXPECT_FALSE(db->GetPet(0));
}

TEST_F(ItemDataBaseTest, LooksUpByPositionAndGivesTheFirstPositionBack)
{
    EXPECT_EQ(db->GetItem(1).get(), ore.get());
    EXPECT_EQ(db->GetItem(2).get(), sword.get());
    EXPECT_EQ(db->GetSkin(1).get(), skin.get());
    EXPECT_EQ(db->GetUlti(1).get(), ulti.get());
    EXPECT_EQ(db->GetPet(1).get(), pet.get());

    EXPECT_EQ(db->GetId(sword), 2);
    EXPECT_EQ(db->GetId(ore), 1) << "listed twice: the first position";
    EXPECT_EQ(db->GetId(skin), 1);
    EXPECT_EQ(db->GetId(ulti), 1);
    EXPECT_EQ(db->GetId(pet), 1);
    EXPECT_EQ(db->GetId(db->ItemsDataBase[0]), 0) << "the placeholder sits at 0";
}

TEST_F(ItemDataBaseTest, NothingIsZeroAndARecordOutsideTheListIsMinusOne)
{
    EXPECT_EQ(db->GetId(static_cast<const Item*>(nullptr)), 0);
    EXPECT_EQ(db->GetId(static_cast<const CharacterSkin*>(nullptr)), 0);
    EXPECT_EQ(db->GetId(static_cast<const Ulti*>(nullptr)), 0);
    EXPECT_EQ(db->GetId(static_cast<const PlayerPets*>(nullptr)), 0);

    // A record equal in every field but not the same record is not in the list.
    EXPECT_EQ(db->GetId(Record<OreItem>()), -1);
    EXPECT_EQ(db->GetId(Record<CharacterSkin>()), -1);
    EXPECT_EQ(db->GetId(Record<Ulti>()), -1);
    EXPECT_EQ(db->GetId(Record<PlayerPets>()), -1);
}

class DamagedIdTest : public ItemDataBaseTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(DamagedIdTest, ReadsAsNothingWithALogLineNamingTheId)
{
    const int32_t id = GetParam();
    uv::log::Capture log;
    EXPECT_FALSE(db->GetItem(id));
    EXPECT_FALSE(db->GetSkin(id));
    EXPECT_FALSE(db->GetUlti(id));
    EXPECT_FALSE(db->GetPet(id));
    ASSERT_EQ(log.Lines().size(), 4u) << "one line per rejected lookup";
    for (const char* list : {"ItemsDataBase", "SkinDataBase", "UltiDataBase", "PetsDataBase"})
        EXPECT_TRUE(log.Contains("id " + std::to_string(id) + " is outside " + list)) << list;
}

// 4 is one past the item list; 2 is one past the other three lists.
INSTANTIATE_TEST_SUITE_P(Ids, DamagedIdTest, ::testing::Values(-1, 4, INT32_MAX, INT32_MIN));

TEST_F(ItemDataBaseTest, IdJustPastTheShorterListsIsRejectedThereOnly)
{
    uv::log::Capture log;
    EXPECT_TRUE(db->GetItem(2));
    EXPECT_FALSE(db->GetSkin(2));
    EXPECT_TRUE(log.Contains("id 2 is outside SkinDataBase (2 entries)"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ItemDataBaseTest, FirstCatalogueBecomesCurrentOnAwakeAndASecondRemovesItself)
{
    Frames(1);
    EXPECT_EQ(ItemDataBase::current(), db);

    uv::Object* other = world->CreateObject("Second");
    other->AddComponent<ItemDataBase>();
    Frames(1);
    EXPECT_EQ(ItemDataBase::current(), db);
    EXPECT_EQ(other->GetComponent<ItemDataBase>(), nullptr);
}

}  // namespace
