// The preference store: typed values, saving, and a damaged prefs.json.
#include "platform/content/prefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/content/files.h"
#include "platform/core/log.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

fs::path TestFolder() { return FreshTestFolder("prefs"); }

std::string Slurp(const fs::path& p) { return ReadWholeFile(p); }

TEST(Prefs, TypedValuesAndSaving)
{
    const fs::path file = TestFolder() / "prefs.json";
    {
        // The block ends this store's life before the file is opened again, so the checks after it
        // test what Save put on disk.
        uv::Prefs prefs(file);
        EXPECT_FALSE(prefs.HasKey("IsSavedFile"));
        // For a missing key the caller's fallback comes back: 7 here.
        EXPECT_EQ(prefs.GetInt("IsSavedFile", 7), 7);
        prefs.SetInt("IsSavedFile", 1);
        prefs.SetString("VQLanguage", "fr");
        prefs.SetInt("CustomEventTrigger3", -2);
        prefs.SetString("Switches", "text");
        prefs.SetInt("Switches", 4);                                // a new type replaces the old value
        EXPECT_EQ(prefs.GetString("IsSavedFile", "none"), "none");  // an integer is not a string
        EXPECT_EQ(prefs.GetInt("VQLanguage", -1), -1);
        prefs.DeleteKey("CustomEventTrigger3");
        EXPECT_FALSE(prefs.HasKey("CustomEventTrigger3"));
        EXPECT_FALSE(fs::exists(file));  // nothing is written before Save
        ASSERT_TRUE(prefs.Save().ok);
        // Set after the last Save and dropped with the store at the end of the block: the check on
        // "Unsaved" below shows that destroying a store does not write it out.
        prefs.SetInt("Unsaved", 1);
    }
    uv::Prefs again(file);
    EXPECT_EQ(again.GetInt("IsSavedFile"), 1);
    EXPECT_EQ(again.GetString("VQLanguage"), "fr");
    EXPECT_EQ(again.GetInt("Switches"), 4);
    EXPECT_FALSE(again.HasKey("CustomEventTrigger3"));
    EXPECT_FALSE(again.HasKey("Unsaved"));
}

TEST(Prefs, DamagedFileIsReportedKeptAndCopiedBeforeTheFirstSave)
{
    // Some entries are valid JSON that the store still refuses: a list at the top, a nested
    // object, a fraction. 4294967296 is 2 to the 32nd: cut to 32 bits it would read as 0, so it
    // has to count as damage.
    const std::vector<std::string> damaged = {
        "{\"IsSavedFile\": 1",
        "[1, 2]",
        "{\"IsSavedFile\": {\"nested\": 1}}",
        "{\"IsSavedFile\": 1.5}",
        "{\"IsSavedFile\": 4294967296}",
        "",
    };
    const fs::path dir = TestFolder();
    const fs::path file = dir / "prefs.json";
    const fs::path copy = dir / "prefs.json.damaged";
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        // The rounds share one folder, so the last round's copy must go, or it could stand in for
        // the one this round's Save has to make.
        fs::remove(copy);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the store reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;

        // Must exist before the store, which reports the damage while it is constructed.
        uv::log::Capture log;
        uv::Prefs prefs(file);
        EXPECT_TRUE(log.Contains("preferences file " + file.string() + " is damaged"));
        EXPECT_TRUE(prefs.Damaged());
        EXPECT_FALSE(prefs.HasKey("IsSavedFile"));
        ASSERT_TRUE(prefs.Save().ok);  // no change yet: the damaged file stays as it is
        EXPECT_EQ(Slurp(file), content);

        prefs.SetString("VQLanguage", "de");
        ASSERT_TRUE(prefs.Save().ok);
        EXPECT_EQ(Slurp(copy), content);
        EXPECT_EQ(uv::Prefs(file).GetString("VQLanguage"), "de");
    }
}

TEST(Prefs, SharedStoreFollowsThePersistentDataFolder)
{
    const fs::path dir = TestFolder();
    uv::files::SetPersistentDataPath(dir / "one");
    uv::Prefs::Shared().SetInt("Flag", 1);
    EXPECT_EQ(uv::Prefs::Shared().Path(), dir / "one" / "prefs.json");
    // Saved before the switch, so the value is there to read when the folder comes back.
    ASSERT_TRUE(uv::Prefs::Shared().Save().ok);
    uv::files::SetPersistentDataPath(dir / "two");
    EXPECT_FALSE(uv::Prefs::Shared().HasKey("Flag"));
    uv::files::SetPersistentDataPath(dir / "one");
    EXPECT_EQ(uv::Prefs::Shared().GetInt("Flag"), 1);
    // The folder is a process-wide setting, so it must not keep pointing into this test's
    // directory.
    uv::files::SetPersistentDataPath({});
}

}  // namespace
