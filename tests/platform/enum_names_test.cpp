// Fields of enumerations with names and of physics layers read a name or a number; a bad name is
// one content error naming the file, the field and the names it accepts; records write numbers.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/content/fields.h"
#include "support/world_fixture.h"

namespace {

enum class Size : int32_t { Small = 0, Big = 1, Huge = 5 };
enum class Plain : int32_t { One = 1, Two = 2 };

}  // namespace

namespace uv {
template <>
struct EnumNames<Size> {
    static constexpr EnumName<Size> kNames[] = {{"Small", Size::Small}, {"Big", Size::Big}, {"Huge", Size::Huge}};
};
}  // namespace uv

namespace {

struct Record {
    Size size = Size::Small;
    Plain plain = Plain::One;
    uv::PhysicsLayer layer;
    template <class V>
    void fields(V& v)
    {
        v("Size", size);
        v("Plain", plain);
        v("Layer", layer);
    }
};

struct ReadCase {
    const char* json;
    // What is read when the file is good.
    Size size;
    Plain plain;
    int layer;
    // Otherwise the parts of the error's one line (the file name comes first).
    const char* where = nullptr;
    const char* what = nullptr;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.json; }

class EnumNamesTest : public WorldTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(EnumNamesTest, ReadsNamesAndNumbersAndNamesWhatABadNameCouldBe)
{
    const ReadCase& c = GetParam();
    uv::ReadContext ctx;
    ctx.file = "data/Record.json";
    Record r;
    if (c.what == nullptr) {
        uv::ReadRecord(uv::Json::parse(c.json), r, ctx);
        EXPECT_EQ(r.size, c.size) << c.json;
        EXPECT_EQ(r.plain, c.plain) << c.json;
        EXPECT_EQ(r.layer.number, c.layer) << c.json;
        return;
    }
    try {
        uv::ReadRecord(uv::Json::parse(c.json), r, ctx);
        FAIL() << "no error for " << c.json;
    } catch (const uv::ContentError& e) {
        const std::string msg = e.what();
        EXPECT_EQ(msg.rfind("data/Record.json: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EnumNamesTest,
    ::testing::Values(
        ReadCase{R"({"Size": "Big", "Layer": "Enemies"})", Size::Big, Plain::One, 13},
        ReadCase{R"({"Size": "Huge", "Layer": "PlayerCollider"})", Size::Huge, Plain::One, 22},
        // Numbers keep loading, also those without a name, as files written before names did.
        ReadCase{R"({"Size": 1, "Plain": 2, "Layer": 13})", Size::Big, Plain::Two, 13},
        ReadCase{R"({"Size": 3, "Layer": 31})", static_cast<Size>(3), Plain::One, 31},
        ReadCase{R"({"Size": "Giant"})", {}, {}, 0, "/Size: ", R"(unknown name 'Giant', expected one of "Small", "Big", "Huge" or a whole number)"},
        ReadCase{R"({"Size": "big"})", {}, {}, 0, "/Size: ", "unknown name 'big'"},
        ReadCase{R"({"Size": 1.5})", {}, {}, 0, "/Size: ", R"(expected one of "Small", "Big", "Huge" or a whole number, found a number)"},
        // An enumeration without names reads numbers only.
        ReadCase{R"({"Plain": "Two"})", {}, {}, 0, "/Plain: ", "expected a whole number, found a string"},
        ReadCase{R"({"Layer": "Enemy"})", {}, {}, 0, "/Layer: ", R"(unknown layer 'Enemy', expected one of "Default", )"},
        ReadCase{R"({"Layer": "enemies"})", {}, {}, 0, "/Layer: ", R"("Enemies", "Areas")"},
        ReadCase{R"({"Layer": 32})", {}, {}, 0, "/Layer: ", "a layer from 0 to 31, found 32"},
        ReadCase{R"({"Layer": -1})", {}, {}, 0, "/Layer: ", "a layer from 0 to 31"},
        ReadCase{R"({"Layer": [13]})", {}, {}, 0, "/Layer: ", "a layer name or a number 0 to 31, found a list"}));

TEST(EnumNames, RecordsWriteNumbersSoSavedFilesKeepTheirForm)
{
    Record r;
    r.size = Size::Huge;
    r.plain = Plain::Two;
    r.layer.number = 13;
    EXPECT_EQ(uv::WriteRecord(r).dump(), R"({"Size":5,"Plain":2,"Layer":13})");
}

TEST(EnumNames, LooksUpBothWays)
{
    EXPECT_EQ(uv::EnumFromName<Size>("Huge"), Size::Huge);
    EXPECT_EQ(uv::EnumFromName<Size>(""), std::nullopt);
    EXPECT_EQ(uv::EnumToName(Size::Big), "Big");
    EXPECT_EQ(uv::EnumToName(static_cast<Size>(3)), "");
    EXPECT_FALSE(uv::NamedEnum<Plain>);
    EXPECT_TRUE(uv::NamedEnum<Size>);
}

}  // namespace
