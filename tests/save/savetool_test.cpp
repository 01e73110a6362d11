// The savetool command line: round trip, listing, validation and exit codes.
#include "save/SaveTool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "save/ExampleData.h"
#include "save/SaveData.h"
#include "save/save_test_support.h"

namespace Corvanel::Save {
namespace {

using savetest::ReadBytes;
using savetest::WriteBytes;

// Runs the savetool command line inside the test process, with string streams standing in for the
// two output channels, and checks exit codes, text and written files. The fixture first saves an
// encrypted file with two keys under the key "tool-key", and each test hands that file's path to
// the tool as an argument. Exit code 1 stands for a file that cannot be processed, 2 for a command
// line that cannot be carried out.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun Tool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    int code = SaveTool::Run(args, out, err);
    return {code, out.str(), err.str()};
}

class SaveToolTest : public savetest::SaveFolderTest {
protected:
    void SetUp() override
    {
        // Must come first: the base set-up makes the empty folder that MainFile() points into and
        // installs default settings, which would otherwise replace the encrypted ones chosen next.
        SaveFolderTest::SetUp();
        UseSettings(Encrypted("tool-key"));
        SaveData data;
        data.SaveValue("Hp", 10);
        data.SaveValue("CustomClass", Example{1, "Ana"});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // save that was not written.
        ASSERT_TRUE(data.SaveDataFile().ok());
        encrypted_ = MainFile().string();
    }
    // Path of the encrypted save, not its contents; a string because the tool takes string
    // arguments.
    std::string encrypted_;
};

TEST_F(SaveToolTest, DecryptThenEncryptGivesIdenticalBytes)
{
    const std::string plain = (dir_ / "plain.savefile").string();
    const std::string again = (dir_ / "again.savefile").string();
    ASSERT_EQ(Tool({"decrypt", encrypted_, "-o", plain, "--key", "tool-key"}).code, 0);
    // Values are held as text: 10 appears as "10", and the record is JSON inside a JSON string,
    // hence its escaped quotes.
    EXPECT_EQ(ReadBytes(plain),
              "{\n    \"keys\": [\n        \"Hp\",\n        \"CustomClass\"\n    ],\n    \"values\": [\n     "
              "   \"10\",\n"
              "        \"{\\\"PlayerIndex\\\":1,\\\"PlayerTag\\\":\\\"Ana\\\"}\"\n    ]\n}");
    ASSERT_EQ(Tool({"encrypt", plain, "-o", again, "--key=tool-key"}).code, 0);
    // Key and text alone must determine the encrypted bytes, or this comparison would fail. This
    // run also covers the --key=TEXT spelling.
    EXPECT_EQ(ReadBytes(again), ReadBytes(encrypted_));
}

TEST_F(SaveToolTest, ShowListsKeysAndPrettyPrintsRecords)
{
    ToolRun run = Tool({"show", encrypted_, "--key", "tool-key"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, encrypted_ +
                           " (encrypted, 2 keys)\n"
                           "Hp = 10\n"
                           "CustomClass =\n"
                           "    {\n"
                           "        \"PlayerIndex\": 1,\n"
                           "        \"PlayerTag\": \"Ana\"\n"
                           "    }\n");
}

TEST_F(SaveToolTest, ExitCodesAndMessages)
{
    const std::string plain = (dir_ / "plain.savefile").string();
    ASSERT_EQ(Tool({"decrypt", encrypted_, "-o", plain, "--key", "tool-key"}).code, 0);
    const std::string damaged = (dir_ / "damaged.savefile").string();
    // 40 is 2 * 16 + 8, so the cut leaves a partial block and leads to the block-length error
    // rather than the wrong-key one.
    WriteBytes(damaged, ReadBytes(encrypted_).substr(0, 40));
    const std::string out = (dir_ / "out").string();

    struct Case {
        std::vector<std::string> args;
        int code;
        const char* text;  // expected in the output (code 0) or in the one error line
    };
    const std::vector<Case> cases = {
        {{"validate", encrypted_, "--key", "tool-key"}, 0, "ok (encrypted, 2 keys)"},
        {{"validate", plain}, 0, "ok (plain, 2 keys)"},
        {{"validate", encrypted_, "--key", "other"}, 1, "wrong key or damaged data"},
        {{"validate", damaged, "--key", "tool-key"}, 1, "not a whole number of 16-byte blocks"},
        {{"validate", (dir_ / "missing").string()}, 1, "No such file or directory"},
        {{"encrypt", encrypted_, "-o", out, "--key", "tool-key"}, 1, "already encrypted"},
        {{"show", "--help"}, 0, "usage: savetool"},
        {{}, 2, "no command given"},
        {{"shred", plain}, 2, "unknown command shred"},
        {{"decrypt", encrypted_}, 2, "decrypt needs -o OUT"},
        {{"validate", plain, "-o", out}, 2, "does not write a file"},
        {{"validate", plain, plain}, 2, "exactly one FILE"},
        {{"validate", plain, "--key"}, 2, "--key needs the key text"},
        {{"validate", plain, "--verbose"}, 2, "unknown option --verbose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ToolRun run = Tool(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        const std::string& where = c.code == 0 ? run.out : run.err;
        EXPECT_NE(where.find(c.text), std::string::npos) << where;
        if (c.code == 1) {
            // The first line break must also be the last character. Empty text would pass this
            // check, as npos equals 0 - 1, but the text search above has already failed it.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
            EXPECT_EQ(run.err.find("tool-key"), std::string::npos);
        }
    }
    // Neither the refused encrypt nor the validate given -o may leave a file at this path.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace Corvanel::Save
