#include "save/SaveData.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/content/files.h"
#include "platform/content/prefs.h"
#include "save/SaveDataPreferences.h"
#include "save/SaveFile.h"

namespace Corvanel::Save {
namespace {

std::optional<std::string_view> KeyFor(const SaveDataPreferences& settings)
{
    if (!settings.EncryptSaveFile) return std::nullopt;
    return std::string_view(settings.EncryptionKey);
}

// Before `path` is replaced with `newBytes`: a good previous file becomes the backup, a damaged one
// is copied aside, so that no save ever destroys the only copy of something.
Status KeepPrevious(const std::filesystem::path& path, const std::string& newBytes,
                    const SaveDataPreferences& settings)
{
    uv::files::ReadResult old = uv::files::ReadFile(path, SaveFile::kMaxFileBytes);
    if (old.error == uv::files::ReadError::NotFound) return Status::Ok();
    if (old.ok() && *old.bytes == newBytes) return Status::Ok();  // nothing changes on disk

    if (!old.ok()) {
        // Too large or unreadable: it cannot be copied through memory, but it can be moved aside.
        std::error_code ec;
        std::filesystem::rename(path, SaveData::DamagedCopyPath(path), ec);
        if (ec) return Status::Error("cannot move the unreadable save file aside: " + ec.message());
        uv::log::Warn("unreadable save file " + path.string() + " moved to " +
                      SaveData::DamagedCopyPath(path).string());
        return Status::Ok();
    }

    Result<SaveFile> parsed = SaveFile::Decode(*old.bytes, KeyFor(settings));
    bool good = parsed && parsed->ToMap().ok();
    std::filesystem::path keep = good ? SaveData::BackupPath(path) : SaveData::DamagedCopyPath(path);
    uv::files::WriteResult kept = uv::files::WriteAllBytes(keep, *old.bytes);
    if (!kept) {
        return Status::Error(
            std::string(good ? "cannot write the backup" : "cannot keep a copy of the damaged file") + ": " +
            kept.reason);
    }
    if (!good) uv::log::Warn("damaged save file " + path.string() + " copied to " + keep.string());
    return Status::Ok();
}

}  // namespace

void SaveData::PrintValues() const
{
    for (const auto& [key, value] : savedData_) {
        uv::log::Info(key);
        uv::log::Info(value);
    }
}

std::filesystem::path SaveData::SaveFolder()
{
    return uv::files::PersistentDataPath() / "Data";
}

std::filesystem::path SaveData::SaveFilePath()
{
    return SaveFolder() / SaveDataPreferences::current().FileName();
}

std::filesystem::path SaveData::SaveFilePath(int slot)
{
    return SaveFolder() / SaveDataPreferences::current().FileName(slot);
}

std::filesystem::path SaveData::BackupPath(const std::filesystem::path& file)
{
    std::filesystem::path backup = file;
    backup += ".bak";
    return backup;
}

std::filesystem::path SaveData::DamagedCopyPath(const std::filesystem::path& file)
{
    std::filesystem::path copy = file;
    copy += ".damaged";
    return copy;
}

bool SaveData::SaveFileExist()
{
    return uv::Prefs::Shared().HasKey(kSavedFlag);
}

Status SaveData::SaveDataFile()
{
    return WriteTo(SaveFilePath());
}
Status SaveData::SaveDataFile(int slot)
{
    return WriteTo(SaveFilePath(slot));
}
Status SaveData::LoadDataFile()
{
    return ReadFrom(SaveFilePath(), false);
}
Status SaveData::LoadDataFile(int slot)
{
    return ReadFrom(SaveFilePath(slot), true);
}

Status SaveData::WriteTo(const std::filesystem::path& path)
{
    uv::log::Info("Save data file");
    uv::Prefs& prefs = uv::Prefs::Shared();
    if (!prefs.HasKey(kSavedFlag)) prefs.SetInt(kSavedFlag, 1);
    uv::files::WriteResult flagSaved = prefs.Save();  // also retries a flag an earlier save could not keep

    const SaveDataPreferences& settings = SaveDataPreferences::current();
    if (!uv::files::CreateDirectory(path.parent_path())) {
        return Status::Error("cannot create the save folder " + path.parent_path().string());
    }
    SaveFile file;
    file.AddDataToFile(savedData_);
    Result<std::string> bytes = file.Encode(KeyFor(settings));
    if (!bytes) return Status::Error("save file not written: " + bytes.message());
    if (Status kept = KeepPrevious(path, *bytes, settings); !kept) {
        return Status::Error("save file not written: " + kept.message());
    }
    uv::files::WriteResult written = uv::files::WriteAllBytes(path, *bytes);
    if (!written) return Status::Error("save file not written: " + written.reason);
    if (!flagSaved)
        return Status::Error("save file written, but the preferences could not record it: " +
                             flagSaved.reason);
    return Status::Ok();
}

Result<OrderedMap> SaveData::ReadSaveFile(const std::filesystem::path& file, bool encrypted,
                                          std::string_view keyText)
{
    uv::files::ReadResult read = uv::files::ReadFile(file, SaveFile::kMaxFileBytes);
    if (!read.ok()) return Result<OrderedMap>::Error(read.reason);
    Result<SaveFile> parsed =
        SaveFile::Decode(*read.bytes, encrypted ? std::optional<std::string_view>(keyText) : std::nullopt);
    if (!parsed) return parsed.status();
    return parsed->ToMap();
}

Status SaveData::ReadFrom(const std::filesystem::path& path, bool slot)
{
    if (!uv::Prefs::Shared().HasKey(kSavedFlag) || !uv::files::Exists(path)) {
        successLoad_ = false;
        return Status::Ok();
    }
    if (slot) uv::log::Info("LoadData");
    const SaveDataPreferences& settings = SaveDataPreferences::current();

    Result<OrderedMap> main = ReadSaveFile(path, settings.EncryptSaveFile, settings.EncryptionKey);
    if (main) {
        savedData_ = std::move(main).value();
        successLoad_ = true;
        loadedFrom_ = path;
        return Status::Ok();
    }
    std::string problem = "save file " + path.string() + " is damaged: " + main.message();
    uv::log::Warn(problem);

    const std::filesystem::path backup = BackupPath(path);
    if (uv::files::Exists(backup)) {
        Result<OrderedMap> old = ReadSaveFile(backup, settings.EncryptSaveFile, settings.EncryptionKey);
        if (old) {
            savedData_ = std::move(old).value();
            successLoad_ = true;
            loadedFrom_ = backup;
            uv::log::Warn("loaded the backup save file " + backup.string() + " instead");
            return Status::Ok();
        }
        problem += "; its backup " + backup.string() + " is damaged too: " + old.message();
    } else {
        problem += "; there is no backup";
    }
    successLoad_ = false;
    return Status::Error(problem);
}

std::string SaveData::TypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace Corvanel::Save
