// Typed text forms and record JSON: what is written, what reads back, and what is refused.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "save/RecordReader.h"
#include "save/RecordWriter.h"
#include "save/SaveData.h"
#include "save/ValueText.h"

namespace Corvanel::Save {
namespace {

// Checks the two text forms of saved values: ValueText for single values such as numbers, vectors
// and strings, and the record writer and reader for structs turned into JSON. The sample structs
// name their members in a fields template, and their defaulted equality lets a whole record be
// compared at once. Tests write, read back and compare, then feed in wrong forms and check that
// the target keeps its old value. The last test stores both kinds of value in SaveData and loads
// them by key.
enum class Biome { Caves = 0, Lava = 2 };

struct Slot {
    int ItemId = 0;
    int ItemStack = 0;
    // Hands each member to the visitor together with its JSON key. The order of the calls is the
    // order in the written JSON, and a member left out here would be neither written nor read.
    template <class V>
    void fields(V& v)
    {
        v("ItemId", ItemId);
        v("ItemStack", ItemStack);
    }
    bool operator==(const Slot&) const = default;
};

// The default values matter: one test expects them written as exact JSON, others expect them kept
// when a field is absent or a read fails. A new member also needs a line in fields and a place in
// the expected JSON.
struct Rich {
    int Count = -3;
    float Speed = 1.5f;
    bool Alive = true;
    std::string Tag = "a\"b";
    // Written as its number, 2, not as its name; the name "Lava" is refused on reading.
    Biome Where = Biome::Lava;
    uv::Vec2 At{0.1f, -2};
    uv::Vec3 Aim{1, 2, 3};
    std::vector<int> Ids{1, 2};
    std::vector<Slot> Slots{{5, 1}, {0, 0}};
    Slot Pick{9, 1};
    // JSON has no number for infinity, so this is written as the quoted text "Infinity".
    float Far = std::numeric_limits<float>::infinity();
    // std::vector<bool> packs its elements and cannot hand out a bool&, so it exercises a
    // different path from the other lists.
    std::vector<bool> Empty;
    template <class V>
    void fields(V& v)
    {
        v("Count", Count);
        v("Speed", Speed);
        v("Alive", Alive);
        v("Tag", Tag);
        v("Where", Where);
        v("At", At);
        v("Aim", Aim);
        v("Ids", Ids);
        v("Slots", Slots);
        v("Pick", Pick);
        v("Far", Far);
        v("Empty", Empty);
    }
    bool operator==(const Rich&) const = default;
};

// Includes a float whose shortest text, read as a double and then rounded to a float, comes back
// as a different float (7.038531e-26).
const float kAwkwardFloats[] = {
    0.1f,           1.0f / 3.0f,  FLT_MAX, FLT_MIN,     std::numeric_limits<float>::denorm_min(),
    -0.0f,          123456789.0f, 1e-7f,   16777217.0f, -2.5e-38f,
    0x1.5c87fap-84f};

TEST(RecordJson, CompactJsonInDeclarationOrder)
{
    EXPECT_EQ(
        RecordWriter::ToJson(Rich{}),
        R"({"Count":-3,"Speed":1.5,"Alive":true,"Tag":"a\"b","Where":2,"At":{"x":0.1,"y":-2},)"
        R"("Aim":{"x":1,"y":2,"z":3},"Ids":[1,2],"Slots":[{"ItemId":5,"ItemStack":1},{"ItemId":0,"ItemStack":0}],)"
        R"("Pick":{"ItemId":9,"ItemStack":1},"Far":"Infinity","Empty":[]})");
}

TEST(RecordJson, ReadsBackEveryFieldKindExactly)
{
    Rich written;
    written.Count = std::numeric_limits<int>::min();
    written.Alive = false;
    written.Tag = "line\nbreak \xC3\xA9";
    written.Where = Biome::Caves;
    written.Slots.push_back({3, 99});
    written.Far = -std::numeric_limits<float>::infinity();
    written.Empty = {true, false};
    // Some of these are already rounded as literals: 16777217 is 2^24 + 1, which a float holds as
    // 16777216.
    for (float f : kAwkwardFloats) {
        SCOPED_TRACE(f);
        written.Speed = f;
        written.At = {f, -f};
        // A fresh record already holds two Slots while the written one has three, so a reader that
        // appended instead of replacing would end with five.
        Rich read{};
        // Ids has its default value in the written record, so it is emptied here to show that the
        // reader really fills it.
        read.Ids.clear();
        ASSERT_TRUE(RecordReader::FromJson(RecordWriter::ToJson(written), read).ok());
        EXPECT_EQ(read, written);
        // Record equality cannot tell -0 from 0, so the bits are compared as well.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.Speed), std::bit_cast<std::uint32_t>(f));  // -0 stays -0
    }

    // NaN is unequal to itself, so it is kept out of the loop, where comparing whole records would
    // fail.
    written.Speed = std::numeric_limits<float>::quiet_NaN();
    Rich read;
    ASSERT_TRUE(RecordReader::FromJson(RecordWriter::ToJson(written), read).ok());
    EXPECT_TRUE(std::isnan(read.Speed));
}

TEST(RecordJson, FieldsMissingFromTheJsonKeepTheirValues)
{
    Rich record;
    record.Pick = {4, 4};
    // A nested record is merged, not replaced: Pick starts as {4, 4}, the JSON gives only
    // ItemStack 7, and the result is {4, 7}. The unknown key is ignored.
    ASSERT_TRUE(RecordReader::FromJson(R"({"Count":5,"Pick":{"ItemStack":7},"NotAField":[1]})", record).ok());
    Rich expected;
    expected.Count = 5;
    expected.Pick = {4, 7};
    EXPECT_EQ(record, expected);
}

TEST(RecordJson, WrongFormFailsAndLeavesTheRecordUnchanged)
{
    struct Case {
        const char* json;
        const char* reason;
    };
    // Reasons carry the path to the bad value, with list positions counted from 0, so the second
    // slot is Slots[1]. 2147483648 is one more than a 32-bit int holds, and 1e300 is far above the
    // largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {R"({"Count":99,"Alive":1})",
         "record.Alive is not true or false"},  // Count must not be applied either
        {R"({"Count":"5"})", "record.Count is not a 32-bit integer"},
        {R"({"Count":1.5})", "record.Count"},
        {R"({"Count":2147483648})", "record.Count"},
        {R"({"Speed":"fast"})", "record.Speed is not a float"},
        {R"({"Speed":1e300})", "too large for a float"},
        {R"({"Tag":null})", "record.Tag is not a string"},
        {R"({"Where":"Lava"})", "record.Where"},
        {R"({"At":[1,2]})", "record.At"},
        {R"({"At":{"x":"1"}})", "record.At.x"},
        {R"({"Ids":[1,"2"]})", "record.Ids[1]"},
        {R"({"Slots":[{"ItemId":1},{"ItemStack":true}]})", "record.Slots[1].ItemStack"},
        {R"({"Pick":5})", "record.Pick is not an object"},
        {R"([1])", "record is not an object"},
        {R"({"Count":)", "not valid JSON"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Rich record;
        Status read = RecordReader::FromJson(c.json, record);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.message().find(c.reason), std::string::npos) << read.message();
        // Comparing the whole record catches a partial read, such as Count set to 99 before Alive
        // is refused.
        EXPECT_EQ(record, Rich{});
    }
}

TEST(ValueText, WrittenForms)
{
    EXPECT_EQ(ValueText::Write(true), "True");
    EXPECT_EQ(ValueText::Write(false), "False");
    EXPECT_EQ(ValueText::Write(-42), "-42");
    EXPECT_EQ(ValueText::Write(1.5f), "1.5");
    // The shortest text that reads back as the same float, not the digits of its nearest double.
    EXPECT_EQ(ValueText::Write(0.1f), "0.1");
    EXPECT_EQ(ValueText::Write(uv::Vec2{1.5f, -2}), "(1.5, -2)");
    EXPECT_EQ(ValueText::Write(uv::Vec3{1, 2, 0.25f}), "(1, 2, 0.25)");
}

TEST(ValueText, ReadsEveryAcceptedForm)
{
    // The type of the expected value selects which form Read parses, so 1.5f asks for a float and
    // uv::Vec2 for a 2-vector.
    auto read = [](std::string_view text, auto expected) {
        SCOPED_TRACE(std::string(text));
        decltype(expected) value{};
        ASSERT_TRUE(ValueText::Read(text, value).ok());
        EXPECT_EQ(value, expected);
    };
    read("True", true);
    read("false", false);
    // Case and surrounding spaces do not matter for a bool, though only "True" and "False" are
    // written.
    read(" TRUE ", true);
    read("-42", -42);
    read("+7", 7);
    read("1,5", 1.5f);  // a decimal comma, as some players' systems write floats
    read("-0.25", -0.25f);
    read("1e3", 1000.0f);
    read("(1.00, 2.00)", uv::Vec2{1, 2});
    read("(1.5, -2, 9)", uv::Vec2{1.5f, -2});  // a 3-vector read as a 2-vector keeps x and y
    read("(1, 2, 3)", uv::Vec3{1, 2, 3});
    read("any text", std::string("any text"));

    for (float f : kAwkwardFloats) {
        SCOPED_TRACE(f);
        float back = 0;
        ASSERT_TRUE(ValueText::Read(ValueText::Write(f), back).ok());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f));
        uv::Vec3 v;
        ASSERT_TRUE(ValueText::Read(ValueText::Write(uv::Vec3{f, -f, f}), v).ok());
        EXPECT_EQ(v, (uv::Vec3{f, -f, f}));
    }
}

TEST(ValueText, WrongFormFailsAndLeavesTheTargetUnchanged)
{
    // The starting values are neither zero nor false, so a reader that cleared its target before
    // failing would be noticed.
    auto refuse = [](std::string_view text, auto initial) {
        SCOPED_TRACE(std::string(text));
        decltype(initial) value = initial;
        EXPECT_FALSE(ValueText::Read(text, value).ok());
        EXPECT_EQ(value, initial);
    };
    for (const char* text : {"yes", "1", "", "Truee"}) refuse(text, true);
    // Whole numbers are neither cut short nor wrapped: "1.5" does not become 1, nor "12abc" 12.
    for (const char* text : {"", "12abc", "1.5", "2147483648", "+-3", "0x10"}) refuse(text, 5);
    // "0x1p3" is a valid hexadecimal float to strtof, yet it is refused here; "1e999" is out of
    // range.
    for (const char* text : {"", "abc", "1.2.3", "1e999", "--1", "0x1p3"}) refuse(text, 2.5f);
    for (const char* text : {"", "(", "(1)", "x", "(a, b)"}) refuse(text, uv::Vec2{3, 4});
    // A 3-vector needs all three parts, while a 2-vector accepts a third. In "(1, 2, x)" the first
    // two parse, but must not be stored.
    for (const char* text : {"(1, 2)", "(1, 2, x)"}) refuse(text, uv::Vec3{3, 4, 5});
}

TEST(SaveDataValues, LoadOfMissingKeyOrWrongFormLeavesTheTargetUnchanged)
{
    SaveData data;
    data.SaveValue("Hp", std::string("lots"));
    data.SaveValue("Pick", Slot{1, 2});
    int hp = 3;
    Status missing = data.LoadValue("Mana", hp);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("Mana"), std::string::npos);
    EXPECT_FALSE(data.LoadValue("Hp", hp).ok());
    // Covers both failed loads above, the missing key and the text that is not a number.
    EXPECT_EQ(hp, 3);

    Rich rich;
    EXPECT_FALSE(data.LoadValue("Hp", rich).ok());  // "lots" is not record JSON
    EXPECT_EQ(rich, Rich{});
    Slot pick;
    // The same entry point reads records and plain values; the target's type decides how the
    // stored text is parsed.
    ASSERT_TRUE(data.LoadValue("Pick", pick).ok());
    EXPECT_EQ(pick, (Slot{1, 2}));
}

}  // namespace
}  // namespace Corvanel::Save
