// Key bytes, the encrypted file form, and loading under the wrong settings.
#include "save/Encryption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "save/SaveData.h"
#include "save/SaveFile.h"
#include "save/save_test_support.h"

namespace Corvanel::Save {
namespace {

using savetest::ReadBytes;
using savetest::WriteBytes;

// Checks how key text becomes 16 key bytes, then how saves behave when written and read under
// encryption settings. KeyString turns a key into a string so that it can be compared with the
// expected bytes. The save tests call UseSettings first, since neither SaveData nor
// Encryption::DecryptData is handed a key: both work from the settings in force at the time of the
// call. Changing the settings between a writer and a reader is how the mismatches are made.
std::string KeyString(const uv::crypto::AesKey& key)
{
    return std::string(key.begin(), key.end());
}

TEST(EncryptionKey, BytesFromKeyText)
{
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;  // exactly 16
    };
    // Zero bytes are added with a counted std::string because a literal would stop at the first
    // one. Some literals are split since a hex escape takes in the hex digits that follow it:
    // "\xFF" and "b" joined would be one escape. In the fourth case 5 bytes are 4 characters, so
    // "cl?!" is followed by 12 zeros.
    const std::vector<Case> cases = {
        {"5 characters are padded with zero bytes", "abcde", std::string("abcde") + std::string(11, '\0')},
        {"16 ASCII characters are used as they are", "0123456789ABCDEF", "0123456789ABCDEF"},
        {"20 characters are cut to the first 16", "0123456789ABCDEFGHIJ", "0123456789ABCDEF"},
        {"a non-ASCII character becomes one '?'", "cl\xC3\xA9!", std::string("cl?!") + std::string(12, '\0')},
        {"non-ASCII counts as one character when cutting",
         "\xC3\xA9"
         "123456789ABCDEFX",
         "?123456789ABCDEF"},
        {"a character beyond the 16-bit range is one '?'",
         "a\xF0\x9F\x98\x80"
         "b",
         std::string("a?b") + std::string(13, '\0')},
        {"a stray byte is one '?'",
         "a\xFF"
         "b",
         std::string("a?b") + std::string(13, '\0')},
        {"empty text gives 16 zero bytes", "", std::string(16, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the table itself: a miscounted run of zeros stops the test here instead of
        // looking like a wrong key.
        ASSERT_EQ(c.bytes.size(), 16u);
        EXPECT_EQ(KeyString(Encryption::KeyGenerator(c.text)), c.bytes);
    }
}

// Adds nothing to the base; it gives these tests their own suite name on top of the save folder
// fixture.
class EncryptedSave : public savetest::SaveFolderTest {};

TEST_F(EncryptedSave, FileIsWholeBlocksAndDecryptsToTheJsonAndOneLineFeed)
{
    // This text is longer than a key, so just its first 16 characters, "a key of 20 char", take
    // part.
    UseSettings(Encrypted("a key of 20 chars!!!"));
    SaveData data;
    data.SaveValue("Hp", 10);
    data.SaveValue("Name", std::string("Ana"));
    ASSERT_TRUE(data.SaveDataFile().ok());

    const std::string file = ReadBytes(MainFile());
    // AES works on 16-byte blocks and the padding fills the last one, so another length would mean
    // a broken write.
    EXPECT_EQ(file.size() % 16, 0u);
    EXPECT_EQ(file.find("Ana"), std::string::npos);
    Result<std::string> plain = Encryption::DecryptData(file);
    ASSERT_TRUE(plain.ok()) << plain.message();
    // Numbers are held as text, so 10 appears in quotes. The exact match also shows that the
    // padding is gone after decryption and that one line feed ends the text.
    EXPECT_EQ(*plain,
              "{\n    \"keys\": [\n        \"Hp\",\n        \"Name\"\n    ],\n"
              "    \"values\": [\n        \"10\",\n        \"Ana\"\n    ]\n}\n");

    SaveData loaded;
    ASSERT_TRUE(loaded.LoadDataFile().ok());
    EXPECT_TRUE(loaded.SuccessLoad());
    EXPECT_EQ(loaded.SavedData(), data.SavedData());
}

TEST_F(EncryptedSave, WrongSettingsMakeTheFileDamagedAndNothingSecretIsLogged)
{
    struct Case {
        const char* name;
        SaveDataPreferences written;
        SaveDataPreferences read;
    };
    const std::vector<Case> cases = {
        {"another key", Encrypted("first-key-text"), Encrypted("second-key-text")},
        {"plain file read with encryption on", SaveDataPreferences{}, Encrypted("first-key-text")},
        {"encrypted file read with encryption off", Encrypted("first-key-text"), SaveDataPreferences{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the main and backup files of the case before, so that the load can find nothing
        // but what this case writes.
        std::filesystem::remove_all(dir_ / "Data");
        UseSettings(c.written);
        SaveData writer;
        writer.SaveValue("VaultEntry", std::string("PlayerSecretValue"));
        ASSERT_TRUE(writer.SaveDataFile().ok());

        UseSettings(c.read);
        // Starts after the writer is done, so it holds what the failing load logs.
        uv::log::Capture log;
        SaveData reader;
        // Gives the reader a value of its own: a failed load that emptied or partly filled the
        // container would then differ from the copy taken next.
        reader.SaveValue("Before", 1);
        const OrderedMap before = reader.SavedData();
        Status loaded = reader.LoadDataFile();
        EXPECT_FALSE(loaded.ok());
        EXPECT_FALSE(reader.SuccessLoad());
        EXPECT_EQ(reader.SavedData(), before);
        // Covers both keys as well as the name and the value of the saved entry, in the returned
        // message and in the log.
        for (const std::string& secret : {std::string("first-key-text"), std::string("second-key-text"),
                                          std::string("PlayerSecretValue"), std::string("VaultEntry")}) {
            EXPECT_EQ(loaded.message().find(secret), std::string::npos) << loaded.message();
            EXPECT_FALSE(log.Contains(secret)) << secret;
        }
    }
}

}  // namespace
}  // namespace Corvanel::Save
