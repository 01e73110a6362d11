/*
 * Turns a map of string pairs into a save file and back. Saving encodes the map on the calling
 * thread, picks a backup mode and hands the bytes to the shared background writer, whose result
 * returns through a callback; the blocking variants flush that writer and return the result.
 * Loading flushes the writer, tries the main file and then its backup, and swaps in the new map
 * when one of them decodes. Two path sets link both directions: a successful load marks its path
 * as continued, and saving consults that mark to decide whether the backup moves on.
 */
#include "save/SaveData.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/content/files.h"
#include "platform/content/prefs.h"
#include "save/SaveDataPreferences.h"
#include "save/SaveFile.h"

namespace Corvanel::Save {
namespace {

// The optional decides on encryption, not the length of the key text. The view points into
// `settings`, so it must not outlive them.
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
    // Appends to the whole name, where replace_extension would drop the format: fileName2.savefile
    // becomes fileName2.savefile.bak.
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

// Clears the marks of the continued files alone: a file saved here without having been loaded
// keeps its mark, so later saves still leave its backup alone. The loop must run before continues_
// is emptied. The stored values stay as they are.
void SaveData::StartNewGame()
{
    // A file of the game left behind is kept as the backup by the next save, once.
    for (const std::filesystem::path& file : continues_) replacedOnce_.erase(file);
    continues_.clear();
}

std::string SaveData::ContentHash(std::string_view bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    // The unsigned type keeps bytes from 128 up from being sign-extended, which would change the
    // hash. The product wraps modulo 2^64, as FNV-1a expects; the single byte "a" gives
    // af63dc4c8601ec8c.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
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
    // Encoding here fixes the content: later changes to savedData_ do not reach a save already
    // queued. A failure returns before the backup mark and the save number are touched.
    Result<std::string> bytes = file.Encode(KeyFor(settings));
    if (!bytes) return Status::Error("save file not written: " + bytes.message());
    std::optional<std::string> keyText;
    // Copied, because the cached settings may be replaced before the writer gets to this save.
    if (settings.EncryptSaveFile) keyText = settings.EncryptionKey;
    // Continuing a loaded game, every save moves the backup on; else only the first one of the run.
    const FileReplace::Backup backup = continues_.contains(path) || !replacedOnce_.contains(path)
                                           ? FileReplace::Backup::Replace
                                           : FileReplace::Backup::Keep;
    // Marked at queueing, so a second save queued before the first is written already gets Keep.
    // Without a load the modes run Replace, Keep, Keep; after a load of this path they stay
    // Replace.
    replacedOnce_.insert(path);
    const int number = ++savesQueued_;
    const std::string hash = ContentHash(*bytes);
    uv::log::Info("Save " + std::to_string(number) + " queued: " + path.filename().string() + " (content hash " +
                  hash + ")");
    // Can run after this call has returned, hence the captures by value. A failed write is passed
    // on as it is; a good write with an unrecorded flag becomes an error, although the file is
    // there.
    SaveWriter::Done reported = [flagSaved, number, hash, done = std::move(done)](const Status& written) {
        if (written) uv::log::Info("Save " + std::to_string(number) + " written (content hash " + hash + ")");
        if (!done) return;
        if (written && !flagSaved) {
            done(Status::Error("save file written, but the preferences could not record it: " + flagSaved.reason));
        } else {
            done(written);
        }
    };
    SaveWriter::Shared().Submit(path, std::move(bytes).value(), std::move(keyText), std::move(reported), backup);
    return Status::Ok();
}

Status SaveData::WriteTo(const std::filesystem::path& path)
{
    // The callback holds a reference to this local, so Flush has to run it before the function
    // returns. If queueing fails there is no outcome to wait for.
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
    std::string hash;
    return ReadAndHash(file, encrypted, keyText, hash);
}

Result<OrderedMap> SaveData::ReadAndHash(const std::filesystem::path& file, bool encrypted, std::string_view keyText,
                                         std::string& hash)
{
    SaveWriter::Shared().Flush();
    uv::files::ReadResult read = uv::files::ReadFile(file, SaveFile::kMaxFileBytes);
    if (!read.ok()) return Result<OrderedMap>::Error(read.reason);
    // Taken from the raw bytes before decoding, so it matches the hash logged at save time,
    // encrypted or not.
    hash = ContentHash(*read.bytes);
    Result<SaveFile> parsed =
        SaveFile::Decode(*read.bytes, encrypted ? std::optional<std::string_view>(keyText) : std::nullopt);
    if (!parsed) return parsed.status();
    return parsed->ToMap();
}

Status SaveData::ReadFrom(const std::filesystem::path& path, bool slot)
{
    SaveWriter::Shared().Flush();  // a save still on its way is what this load must see
    if (!uv::files::Exists(path)) {
        successLoad_ = false;
        return Status::Ok();
    }
    if (!uv::Prefs::Shared().HasKey(kSavedFlag)) {
        uv::log::Warn("the preferences do not record a save (" + uv::Prefs::Shared().Path().string() +
                      (uv::Prefs::Shared().Damaged() ? " is damaged" : " lacks it") + "), but " + path.string() +
                      " is there: loading it");
    }
    if (slot) uv::log::Info("LoadData");
    const SaveDataPreferences& settings = SaveDataPreferences::current();

    std::string hash;
    Result<OrderedMap> main = ReadAndHash(path, settings.EncryptSaveFile, settings.EncryptionKey, hash);
    if (main) {
        savedData_ = std::move(main).value();
        successLoad_ = true;
        loadedFrom_ = path;
        continues_.insert(path);
        uv::log::Info("Save loaded from " + path.filename().string() + " (content hash " + hash + ")");
        return Status::Ok();
    }
    std::string problem = "save file " + path.string() + " is damaged: " + main.message();
    uv::log::Warn(problem);

    const std::filesystem::path backup = BackupPath(path);
    if (uv::files::Exists(backup)) {
        Result<OrderedMap> old = ReadAndHash(backup, settings.EncryptSaveFile, settings.EncryptionKey, hash);
        if (old) {
            savedData_ = std::move(old).value();
            successLoad_ = true;
            loadedFrom_ = backup;
            // The main path is marked, not the backup's, because saves go to the main path and
            // look up that one.
            continues_.insert(path);
            uv::log::Warn("loaded the backup save file " + backup.string() + " instead");
            uv::log::Info("Save loaded from " + backup.filename().string() + " (content hash " + hash + ")");
            return Status::Ok();
        }
        problem += "; its backup " + backup.string() + " is damaged too: " + old.message();
    } else {
        problem += "; there is no backup";
    }
    // Neither attempt touched savedData_ or loadedFrom_, so both keep what they held before the
    // call.
    successLoad_ = false;
    return Status::Error(problem);
}

std::string SaveData::TypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it must be released with free, not delete. If
    // it fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace Corvanel::Save
