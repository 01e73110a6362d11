#include "save/SaveData.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>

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

Status SaveData::QueueSaveDataFile(SaveWriter::Done done)
{
    return QueueTo(SaveFilePath(), std::move(done));
}
Status SaveData::QueueSaveDataFile(int slot, SaveWriter::Done done)
{
    return QueueTo(SaveFilePath(slot), std::move(done));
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

bool SaveData::FileExists(const std::filesystem::path& file)
{
    return uv::files::Exists(file) || SaveWriter::Shared().Pending(file);
}

Status SaveData::QueueTo(const std::filesystem::path& path, SaveWriter::Done done)
{
    uv::log::Info("Save data file");
    uv::Prefs& prefs = uv::Prefs::Shared();
    if (!prefs.HasKey(kSavedFlag)) prefs.SetInt(kSavedFlag, 1);
    // Does nothing once the flag is on the disk; else also retries a flag an earlier save could not keep.
    uv::files::WriteResult flagSaved = prefs.Save();

    const SaveDataPreferences& settings = SaveDataPreferences::current();
    SaveFile file;
    file.AddDataToFile(savedData_);
    Result<std::string> bytes = file.Encode(KeyFor(settings));
    if (!bytes) return Status::Error("save file not written: " + bytes.message());
    std::optional<std::string> keyText;
    if (settings.EncryptSaveFile) keyText = settings.EncryptionKey;
    SaveWriter::Done reported = [flagSaved, done = std::move(done)](const Status& written) {
        if (!done) return;
        if (written && !flagSaved) {
            done(Status::Error("save file written, but the preferences could not record it: " + flagSaved.reason));
        } else {
            done(written);
        }
    };
    SaveWriter::Shared().Submit(path, std::move(bytes).value(), std::move(keyText), std::move(reported));
    return Status::Ok();
}

Status SaveData::WriteTo(const std::filesystem::path& path)
{
    Status outcome;
    if (Status queued = QueueTo(path, [&outcome](const Status& written) { outcome = written; }); !queued) {
        return queued;
    }
    SaveWriter::Shared().Flush();
    return outcome;
}

Result<OrderedMap> SaveData::ReadSaveFile(const std::filesystem::path& file, bool encrypted,
                                          std::string_view keyText)
{
    SaveWriter::Shared().Flush();
    uv::files::ReadResult read = uv::files::ReadFile(file, SaveFile::kMaxFileBytes);
    if (!read.ok()) return Result<OrderedMap>::Error(read.reason);
    Result<SaveFile> parsed =
        SaveFile::Decode(*read.bytes, encrypted ? std::optional<std::string_view>(keyText) : std::nullopt);
    if (!parsed) return parsed.status();
    return parsed->ToMap();
}

Status SaveData::ReadFrom(const std::filesystem::path& path, bool slot)
{
    SaveWriter::Shared().Flush();  // a save still on its way is what this load must see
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
