// The container's file on a player's machine: first save, the saved-file flag, slots, the backup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/content/prefs.h"
#include "platform/core/log.h"
#include "save/SaveData.h"
#include "save/save_test_support.h"

namespace Corvanel::Save {
namespace {

using savetest::ReadBytes;
using savetest::WriteBytes;

// Saves, damages and reloads files in a folder of the test's own to fix what a player keeps after
// each mishap. WithHp builds a container whose Hp marks which save it came from, and LoadedHp
// reads that mark back, so a single number tells the main file, the backup and untouched memory
// apart. Most tests save twice first: the second save is what turns the first into the backup.
// Damage is done by writing bytes straight to the files, past SaveData.
class SaveDataFiles : public savetest::SaveFolderTest {
protected:
    static SaveData WithHp(int hp)
    {
        SaveData data;
        data.SaveValue("Hp", hp);
        data.SaveValue("Name", std::string("Ana"));
        return data;
    }
    static int LoadedHp(const SaveData& data)
    {
        // Starts at a value no test saves, so a failed read cannot pass for a real one.
        int hp = -1;
        EXPECT_TRUE(data.LoadValue("Hp", hp).ok());
        return hp;
    }
};

TEST_F(SaveDataFiles, FirstSaveOnAFreshDeviceCreatesFolderFlagAndFile)
{
    // Makes sure the fixture left nothing behind; otherwise the checks after the save would prove
    // nothing.
    ASSERT_FALSE(SaveData::SaveFileExist());
    ASSERT_FALSE(std::filesystem::exists(dir_ / "Data"));
    ASSERT_TRUE(WithHp(1).SaveDataFile().ok());

    EXPECT_TRUE(SaveData::SaveFileExist());
    uv::Prefs fromDisk(dir_ / "prefs.json");  // the flag reached the disk, not only memory
    EXPECT_EQ(fromDisk.GetInt("IsSavedFile", 0), 1);
    const std::string file = ReadBytes(MainFile());
    // Takes the first two lines: index 1 is the line feed after the brace, so the search from 2
    // finds the end of the second line. Being readable, they also show that default settings write
    // plain text.
    EXPECT_EQ(file.substr(0, file.find('\n', 2) + 1), "{\n    \"keys\": [\n");
    EXPECT_FALSE(std::filesystem::exists(BackupFile()));  // nothing to back up yet
}

TEST_F(SaveDataFiles, FileWithoutTheFlagIsStillLoaded)
{
    ASSERT_TRUE(WithHp(1).SaveDataFile().ok());
    uv::Prefs::Shared().DeleteKey("IsSavedFile");  // the preference lost, the save still there

    // Holds 5 beforehand, so reading 1 afterwards shows that the load replaced the value in
    // memory.
    SaveData data = WithHp(5);
    EXPECT_TRUE(data.LoadDataFile().ok());
    EXPECT_TRUE(data.SuccessLoad());
    EXPECT_EQ(LoadedHp(data), 1);
}

TEST_F(SaveDataFiles, SlotsUseTheirOwnFiles)
{
    ASSERT_TRUE(WithHp(1).SaveDataFile().ok());
    // Saved after the main file, so a slot number that was ignored would overwrite Hp 1 and fail
    // the last check.
    ASSERT_TRUE(WithHp(2).SaveDataFile(2).ok());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Data" / "fileName2.savefile"));

    uv::log::Capture log;
    SaveData slot;
    ASSERT_TRUE(slot.LoadDataFile(2).ok());
    EXPECT_EQ(LoadedHp(slot), 2);
    // Counted before the main file is loaded below, which would log again.
    EXPECT_EQ(log.Count("LoadData"), 1);
    SaveData main;
    ASSERT_TRUE(main.LoadDataFile().ok());
    EXPECT_EQ(LoadedHp(main), 1);
}

TEST_F(SaveDataFiles, EachSaveKeepsThePreviousOneAsBackup)
{
    ASSERT_TRUE(WithHp(1).SaveDataFile().ok());
    const std::string first = ReadBytes(MainFile());
    ASSERT_TRUE(WithHp(2).SaveDataFile().ok());
    EXPECT_EQ(ReadBytes(BackupFile()), first);
    const std::string second = ReadBytes(MainFile());
    // The third save replaces the backup with the second file: one earlier save is kept, not a
    // history.
    ASSERT_TRUE(WithHp(3).SaveDataFile().ok());
    EXPECT_EQ(ReadBytes(BackupFile()), second);
}

TEST_F(SaveDataFiles, DamagedMainFileLoadsTheBackup)
{
    struct Case {
        const char* name;
        bool encrypted;
        std::function<void(std::string&)> damage;
    };
    // Cutting 16 bytes off an encrypted file leaves whole blocks, so its length alone does not
    // show the damage. A bit flipped in the middle spoils its own block in CBC and changes one bit
    // of the next.
    const std::vector<Case> cases = {
        {"plain, truncated", false, [](std::string& b) { b.resize(b.size() / 2); }},
        {"plain, zeroed", false, [](std::string& b) { b.assign(b.size(), '\0'); }},
        {"plain, one bit flipped", false, [](std::string& b) { b[0] ^= 0x01; }},  // "{" becomes "z"
        {"encrypted, truncated", true, [](std::string& b) { b.resize(b.size() - 16); }},
        {"encrypted, zeroed", true, [](std::string& b) { b.assign(b.size(), '\0'); }},
        {"encrypted, one bit flipped", true, [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the saves below would start from the damaged file of the case before,
        // perhaps written under other settings.
        std::filesystem::remove_all(dir_ / "Data");
        UseSettings(c.encrypted ? Encrypted() : SaveDataPreferences{});
        ASSERT_TRUE(WithHp(1).SaveDataFile().ok());
        // Leaves Hp 2 in the main file and Hp 1 in the backup. The container that loads holds 9,
        // so the 1 expected below can only be the backup's.
        ASSERT_TRUE(WithHp(2).SaveDataFile().ok());
        std::string bytes = ReadBytes(MainFile());
        c.damage(bytes);
        WriteBytes(MainFile(), bytes);

        uv::log::Capture log;
        SaveData data = WithHp(9);
        ASSERT_TRUE(data.LoadDataFile().ok());
        EXPECT_TRUE(data.SuccessLoad());
        EXPECT_EQ(LoadedHp(data), 1);
        EXPECT_EQ(data.LoadedFrom(), BackupFile());
        EXPECT_TRUE(log.Contains("loaded the backup save file " + BackupFile().string()));
        EXPECT_EQ(ReadBytes(MainFile()), bytes);  // a load never rewrites the damaged file
    }
}

TEST_F(SaveDataFiles, BothFilesDamagedIsReportedAndBothAreKept)
{
    ASSERT_TRUE(WithHp(1).SaveDataFile().ok());
    ASSERT_TRUE(WithHp(2).SaveDataFile().ok());
    WriteBytes(MainFile(), "{\"keys\": [");
    // An empty file counts as damaged, not as a save without values.
    WriteBytes(BackupFile(), "");

    SaveData data = WithHp(9);
    Status loaded = data.LoadDataFile();
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.message().find(MainFile().string()), std::string::npos) << loaded.message();
    // The message has to name both files, so that a player or a log reader knows where to look.
    EXPECT_NE(loaded.message().find("backup " + BackupFile().string() + " is damaged too"),
              std::string::npos);
    EXPECT_FALSE(data.SuccessLoad());
    // A failed load leaves the values in memory as they were.
    EXPECT_EQ(LoadedHp(data), 9);
    EXPECT_EQ(ReadBytes(MainFile()), "{\"keys\": [");
    EXPECT_EQ(ReadBytes(BackupFile()), "");
}

TEST_F(SaveDataFiles, SavingOverADamagedFileKeepsACopyAndTheGoodBackup)
{
    ASSERT_TRUE(WithHp(1).SaveDataFile().ok());
    ASSERT_TRUE(WithHp(2).SaveDataFile().ok());
    const std::string goodBackup = ReadBytes(BackupFile());
    WriteBytes(MainFile(), "damaged");

    // Three files result: the damaged bytes under DamagedCopyPath, Hp 1 still in the backup, and
    // Hp 3 in the main file. An ordinary save would have moved the main file's bytes into the
    // backup and lost the last good one.
    ASSERT_TRUE(WithHp(3).SaveDataFile().ok());
    EXPECT_EQ(ReadBytes(SaveData::DamagedCopyPath(MainFile())), "damaged");
    EXPECT_EQ(ReadBytes(BackupFile()), goodBackup);  // the damaged file never becomes the backup
    SaveData data;
    ASSERT_TRUE(data.LoadDataFile().ok());
    EXPECT_EQ(LoadedHp(data), 3);
}

}  // namespace
}  // namespace Corvanel::Save
