#pragma once
// Shared pieces of the save tests: a fresh persistent data folder per test, default save settings,
// and whole-file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/content/files.h"
#include "platform/content/prefs.h"
#include "platform/content/temp_files.h"
#include "save/SaveDataPreferences.h"

namespace savetest {

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A path with the process id and random part of a temporary file's name dropped, so that tests
/// can name it: ".../f.savefile.4711.0a1b2c3d.tmp" is ".../f.savefile.tmp". Other paths unchanged.
inline std::string GenericTempName(std::string_view path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    if (!uv::files::IsTempFileName(name)) return std::string(path);
    std::string_view rest = path.substr(0, path.size() - 4);  // ".tmp"
    rest = rest.substr(0, rest.rfind('.'));                    // the random part
    rest = rest.substr(0, rest.rfind('.'));                    // the process id
    return std::string(rest) + ".tmp";
}

/// A folder of its own for the running test (tests run as separate processes, in parallel).
inline std::filesystem::path FreshTestFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const char* env = std::getenv("UNDERVEIN_DATA_DIR");
    std::filesystem::path base = env != nullptr && *env != '\0'
                                     ? std::filesystem::path(env)
                                     : std::filesystem::path(UV_BINARY_DIR) / "testdata";
    std::filesystem::path dir = base / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Each test starts on a "fresh device": an empty data folder, no preferences, default settings.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = FreshTestFolder();
        uv::files::SetPersistentDataPath(dir_);
        Corvanel::Save::SaveDataPreferences::SetCurrent(Corvanel::Save::SaveDataPreferences{});
    }
    void TearDown() override
    {
        uv::files::SetPersistentDataPath({});
        Corvanel::Save::SaveDataPreferences::ResetCurrent();
    }

    static void UseSettings(const Corvanel::Save::SaveDataPreferences& settings)
    {
        Corvanel::Save::SaveDataPreferences::SetCurrent(settings);
    }
    static Corvanel::Save::SaveDataPreferences Encrypted(std::string key = "defaultcipher")
    {
        Corvanel::Save::SaveDataPreferences p;
        p.EncryptSaveFile = true;
        p.EncryptionKey = std::move(key);
        return p;
    }
    std::filesystem::path MainFile() const { return dir_ / "Data" / "fileName.savefile"; }
    std::filesystem::path BackupFile() const { return dir_ / "Data" / "fileName.savefile.bak"; }

    std::filesystem::path dir_;
};

}  // namespace savetest
