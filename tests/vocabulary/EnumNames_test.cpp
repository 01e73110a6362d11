// The names content may give the shared enumerations: each table names distinct values with
// distinct names, and a record of the vocabulary reads them as it reads the numbers.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "platform/content/fields.h"
#include "vocabulary/GameVocabulary.h"

namespace {

// Checks the name tables of the shared enumerations from both ends. A typed suite walks the kNames
// table of each enumeration listed in Named and converts every entry to its value and back. A
// parameterised suite then reads StatsModifier records from JSON, comparing the fields of good
// records and the error text of bad ones. A last test writes a record and expects numbers, so
// names are accepted on reading but not produced on writing.
template <class E>
class VocabularyNamesTest : public ::testing::Test {};

using Named = ::testing::Types<ScenesIndex, AttackType, GameLayers, EnemyDamages, EnemyMove, EnemyReset,
                               EnemyBehaviours, OresSize, OreType, ItemType, SlotType, BulletType, ItemRarity,
                               PlayerStats, Ultis, Buffs, CurrencyType, CinematicType, StatsModifier::TypeModify>;
TYPED_TEST_SUITE(VocabularyNamesTest, Named);

// An enumeration is covered only once its type stands in Named. The sets catch repeats, because
// insert reports false for an element already there; a table with no entries would pass.
TYPED_TEST(VocabularyNamesTest, EveryNameIsOneValueAndBack)
{
    std::set<std::string_view> names;
    std::set<int32_t> values;
    for (const auto& entry : uv::EnumNames<TypeParam>::kNames) {
        EXPECT_TRUE(names.insert(entry.name).second) << "named twice: " << entry.name;
        EXPECT_TRUE(values.insert(static_cast<int32_t>(entry.value)).second) << "two names for " << entry.name;
        EXPECT_EQ(uv::EnumFromName<TypeParam>(entry.name), entry.value) << entry.name;
        EXPECT_EQ(uv::EnumToName(entry.value), entry.name);
    }
}

// A null error means the record must read, and stat and change are compared; with an error set,
// those two are ignored.
struct ModifierCase {
    const char* json;
    PlayerStats stat;
    StatsModifier::TypeModify change;
    const char* error = nullptr;
};

// GoogleTest finds this by argument lookup and prints the JSON of a failing case instead of its
// raw bytes.
void PrintTo(const ModifierCase& c, std::ostream* os) { *os << c.json; }

class StatsModifierNamesTest : public ::testing::TestWithParam<ModifierCase> {};

TEST_P(StatsModifierNamesTest, ReadsNamesOrNumbers)
{
    const ModifierCase& c = GetParam();
    uv::ReadContext ctx;
    ctx.file = "data/items/pets/Mole.json";
    StatsModifier m;
    if (c.error == nullptr) {
        uv::ReadRecord(uv::Json::parse(c.json), m, ctx);
        EXPECT_EQ(m.StatToModify, c.stat);
        EXPECT_EQ(m.ChangeType, c.change);
        return;
    }
    try {
        uv::ReadRecord(uv::Json::parse(c.json), m, ctx);
        FAIL() << "no error for " << c.json;
    } catch (const uv::ContentError& e) {
        // A substring is enough, so a case may leave out the file name or the end of the message,
        // as the "add" case does.
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

// The first two rows are one record, by name and by number. The third leaves ChangeType out and
// expects the default, suma.
INSTANTIATE_TEST_SUITE_P(
    Fields, StatsModifierNamesTest,
    ::testing::Values(
        ModifierCase{R"({"StatToModify": "Luck", "ChangeType": "resta"})", PlayerStats::Luck, StatsModifier::TypeModify::resta},
        ModifierCase{R"({"StatToModify": 7, "ChangeType": 1})", PlayerStats::Luck, StatsModifier::TypeModify::resta},
        ModifierCase{R"({"StatToModify": "InvencibilityTime"})", PlayerStats::InvencibilityTime, StatsModifier::TypeModify::suma},
        // The odd spellings are the names: "Invincibility" is not one.
        ModifierCase{R"({"StatToModify": "InvincibilityTime"})", {}, {},
                     "data/items/pets/Mole.json: /StatToModify: unknown name 'InvincibilityTime', expected one of \"none\", "
                     "\"PlayerHealth\", \"MovSpeed\", \"DashDistance\", \"InvencibilityTime\", \"PlayerStamina\", "
                     "\"StaminaRegen\", \"Luck\" or a whole number"},
        ModifierCase{R"({"ChangeType": "add"})", {}, {}, R"(/ChangeType: unknown name 'add', expected one of "suma", "resta")"}));

TEST(StatsModifierNames, WritesNumbers)
{
    StatsModifier m;
    m.StatToModify = PlayerStats::MovSpeed;
    m.ChangeType = StatsModifier::TypeModify::resta;
    m.value = 2;
    EXPECT_EQ(uv::WriteRecord(m).dump(), R"({"StatToModify":2,"ChangeType":1,"value":2.0})");
}

}  // namespace
