// The save file byte for byte, and what the reader accepts and refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/ExampleData.h"
#include "save/SaveData.h"
#include "save/SaveFile.h"
#include "save/save_test_support.h"

namespace Corvanel::Save {
namespace {

using savetest::ReadBytes;
using savetest::WriteBytes;

// Pins the text of a save as exact bytes, then feeds hand-written text to the reader. The
// fixture's tests go through SaveData and the main file on disk, while the layout test calls
// SaveFile::FromJson and ApplyData on strings and so needs no folder. Inputs that must be refused
// are checked for the reason in the message and for a container that still holds what it held
// before the load.
class SaveFileFormat : public savetest::SaveFolderTest {};

TEST_F(SaveFileFormat, EmptyContainerWritesBothListsAsBracketPairs)
{
    SaveData data;
    ASSERT_TRUE(data.SaveDataFile().ok());
    EXPECT_EQ(ReadBytes(MainFile()), "{\n    \"keys\": [],\n    \"values\": []\n}");
}

TEST_F(SaveFileFormat, TypedValueAndRecordValueWithEscapedQuotes)
{
    SaveData data;
    data.SaveValue("Hp", 10);
    // The record is stored as one string of JSON text, so its own quotes are escaped in the file.
    // In the expected text below, three backslashes and a quote in the source stand for one
    // backslash and a quote on disk.
    data.SaveValue("CustomClass", Example{1, "Ana"});
    ASSERT_TRUE(data.SaveDataFile().ok());
    EXPECT_EQ(ReadBytes(MainFile()),
              "{\n"
              "    \"keys\": [\n"
              "        \"Hp\",\n"
              "        \"CustomClass\"\n"
              "    ],\n"
              "    \"values\": [\n"
              "        \"10\",\n"
              "        \"{\\\"PlayerIndex\\\":1,\\\"PlayerTag\\\":\\\"Ana\\\"}\"\n"
              "    ]\n"
              "}");
}

TEST_F(SaveFileFormat, KeyStoredTwiceKeepsFirstPlaceAndNewestValue)
{
    SaveData data;
    data.SaveValue("Hp", 10);
    data.SaveValue("Damage", 2.5f);
    // Storing Hp again replaces 10 by 12 in its old slot. A move to the end would put Damage first
    // in both lists and fail the comparison.
    data.SaveValue("Hp", 12);
    ASSERT_TRUE(data.SaveDataFile().ok());
    EXPECT_EQ(ReadBytes(MainFile()),
              "{\n    \"keys\": [\n        \"Hp\",\n        \"Damage\"\n    ],\n"
              "    \"values\": [\n        \"12\",\n        \"2.5\"\n    ]\n}");
}

TEST_F(SaveFileFormat, StringsAreEscapedAndReadBack)
{
    const std::string value = "say \"hi\"\\ path\n\ttab\x01 \xC3\xA9";
    SaveData data;
    data.SaveValue("Text", value);
    // The literal is split after \xFF because a hex escape takes in every hex digit that follows,
    // and b is one.
    data.SaveValue("Broken", std::string("a\xFF"
                                         "b"));  // not UTF-8: written as U+FFFD
    ASSERT_TRUE(data.SaveDataFile().ok());
    const std::string file = ReadBytes(MainFile());
    EXPECT_NE(file.find("        \"say \\\"hi\\\"\\\\ path\\n\\ttab\\u0001 \xC3\xA9\",\n"), std::string::npos)
        << file;
    EXPECT_NE(file.find("        \"a\xEF\xBF\xBD"
                        "b\"\n"),
              std::string::npos)
        << file;

    SaveData loaded;
    ASSERT_TRUE(loaded.LoadDataFile().ok());
    std::string text;
    ASSERT_TRUE(loaded.LoadValue("Text", text).ok());
    EXPECT_EQ(text, value);
}

TEST(SaveFileReader, AcceptsEquivalentLayouts)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"values beyond the last key are ignored", R"({"keys":["A"],"values":["1","surplus"]})"},
        {"byte-order mark, compact, CRLF", "\xEF\xBB\xBF{\r\n\"keys\":[\"A\"],\"values\":[\"1\"]}\r\n"},
        {"unknown members are ignored", R"({"version":2,"keys":["A"],"values":["1"]})"},
        {"decrypted text ends in a line feed",
         "{\n    \"keys\": [\n        \"A\"\n    ],\n    \"values\": [\n        \"1\"\n    ]\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<SaveFile> file = SaveFile::FromJson(c.text);
        ASSERT_TRUE(file.ok()) << file.message();
        OrderedMap map;
        ASSERT_TRUE(file->ApplyData(map).ok());
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(*map.Find("A"), "1");
    }
}

TEST_F(SaveFileFormat, DamagedFileIsReportedAndContainerKeepsItsContents)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // part of the reported error
    };
    // The last two cases go past a limit. The 100 brackets sit in a member named x, which would
    // otherwise be ignored, so depth counts there too. The blanks are one byte over kMaxFileBytes
    // and would not parse either, so the expected reason also shows that size is judged before the
    // text is.
    const std::vector<Case> cases = {
        {"empty file", "", "not valid JSON"},
        {"cut short", R"({"keys": ["A"], "val)", "not valid JSON"},
        {"text after the object", R"({"keys": [], "values": []} x)", "not valid JSON"},
        {"not an object", R"(["keys", "values"])", "not a JSON object"},
        {"keys missing", R"({"values": []})", "\"keys\" list is missing"},
        {"keys not a list", R"({"keys": "A", "values": ["1"]})", "\"keys\" is not a list"},
        {"key not a string", R"({"keys": [1], "values": ["1"]})", "\"keys\" entry 0 is not a string"},
        {"value not a string", R"({"keys": ["A"], "values": [1]})", "\"values\" entry 0 is not a string"},
        {"a key twice", R"({"keys": ["A", "B", "A"], "values": ["1", "2", "3"]})",
         "entry 2 repeats an earlier key"},
        {"fewer values than keys", R"({"keys": ["A", "B"], "values": ["1"]})", "2 keys but only 1 values"},
        {"nested too deep",
         R"({"keys": [], "values": [], "x": )" + std::string(100, '[') + std::string(100, ']') + "}",
         "nested deeper than 64"},
        {"larger than the cap", std::string(SaveFile::kMaxFileBytes + 1, ' '), "larger than"},
    };
    SaveData data;
    data.SaveValue("Keep", 1);
    ASSERT_TRUE(data.SaveDataFile().ok());
    // A copy, taken before the loads; a reference to the container's own map would compare equal
    // to itself whatever a load did.
    const OrderedMap before = data.SavedData();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(MainFile(), c.bytes);
        Status loaded = data.LoadDataFile();
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.message().find(c.reason), std::string::npos) << loaded.message();
        EXPECT_FALSE(data.SuccessLoad());
        EXPECT_EQ(data.SavedData(), before);
    }
}

}  // namespace
}  // namespace Corvanel::Save
