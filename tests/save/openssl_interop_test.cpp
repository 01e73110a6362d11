// The encrypted save file is standard AES-128-CBC with PKCS#7 padding: the `openssl enc` command
// reads what the game writes, and the game reads what `openssl enc` writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/content/prefs.h"
#include "save/Encryption.h"
#include "save/SaveData.h"
#include "save/save_test_support.h"

namespace Corvanel::Save {
namespace {

using savetest::ReadBytes;
using savetest::WriteBytes;

// Passes save files between the game and the openssl command in both directions. HaveOpenssl
// decides in SetUp whether the tests run at all, and Hex writes the key bytes in the form the
// command line takes. OpensslEnc builds and runs the command, with its key coming from the same
// Encryption::KeyGenerator the game uses, so the tests compare the cipher and the padding, not the
// making of the key.
bool HaveOpenssl()
{
    return std::system("openssl version >/dev/null 2>&1") == 0;
}

std::string Hex(const uv::crypto::AesKey& key)
{
    // Two digits a byte, high half first: 'i' is 0x69 and gives "69". The 16 key bytes make the 32
    // digits that AES-128 needs.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (auto b : key) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xF];
    }
    return hex;
}

// Runs `openssl enc` with the key bytes of `keyText` as key and IV; true when it succeeded.
bool OpensslEnc(bool decrypt, const std::string& keyText, const std::filesystem::path& in,
                const std::filesystem::path& out)
{
    std::string hex = Hex(Encryption::KeyGenerator(keyText));
    // With -K the key is taken as raw bytes, so openssl derives nothing from a passphrase and puts
    // no salt header before the data. Encrypting is the default of enc, which is why just -d is
    // ever added. The quotes keep paths with spaces whole.
    std::string command = std::string("openssl enc ") + (decrypt ? "-d " : "") + "-aes-128-cbc -K " + hex +
                          " -iv " + hex + " -in '" + in.string() + "' -out '" + out.string() +
                          "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

class OpensslInterop : public savetest::SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        // GTEST_SKIP returns from SetUp, and the test body is then not run.
        if (!HaveOpenssl()) GTEST_SKIP() << "the openssl command is not installed";
        // Must be the same text that the tests hand to OpensslEnc, or neither side could read the
        // other's file.
        UseSettings(Encrypted(kKey));
    }
    static constexpr const char* kKey = "interop-key";  // 11 characters: padded with zero bytes
};

TEST_F(OpensslInterop, OpensslDecryptsTheGamesFile)
{
    SaveData data;
    data.SaveValue("Hp", 10);
    data.SaveValue("Position", uv::Vec3{1.5f, -2, 0.25f});
    ASSERT_TRUE(data.SaveDataFile().ok());

    const auto plain = dir_ / "plain.txt";
    ASSERT_TRUE(OpensslEnc(true, kKey, MainFile(), plain));
    // openssl removes the padding itself, so an exact match shows that the game padded the last
    // block the standard way.
    EXPECT_EQ(ReadBytes(plain),
              "{\n    \"keys\": [\n        \"Hp\",\n        \"Position\"\n    ],\n"
              "    \"values\": [\n        \"10\",\n        \"(1.5, -2, 0.25)\"\n    ]\n}\n");
}

TEST_F(OpensslInterop, GameLoadsAFileEncryptedByOpenssl)
{
    const auto plain = dir_ / "plain.txt";
    // Compact JSON, unlike the indented text the game writes: loading must not depend on the
    // layout.
    WriteBytes(plain, "{\"keys\":[\"Hp\",\"Name\"],\"values\":[\"7\",\"Bo\"]}\n");
    // The game has not saved here, so the folder it would have made must be created for openssl to
    // write into.
    std::filesystem::create_directories(MainFile().parent_path());
    ASSERT_TRUE(OpensslEnc(false, kKey, plain, MainFile()));
    // Sets the flag that a save made by the game would have left.
    uv::Prefs::Shared().SetInt("IsSavedFile", 1);

    SaveData data;
    ASSERT_TRUE(data.LoadDataFile().ok());
    ASSERT_TRUE(data.SuccessLoad());
    int hp = 0;
    std::string name;
    EXPECT_TRUE(data.LoadValue("Hp", hp).ok());
    EXPECT_TRUE(data.LoadValue("Name", name).ok());
    EXPECT_EQ(hp, 7);
    EXPECT_EQ(name, "Bo");
}

}  // namespace
}  // namespace Corvanel::Save
