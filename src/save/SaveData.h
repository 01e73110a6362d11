#pragma once
// The save container: string keys to string values, in the order each key was first stored, and
// the file it is written to and read from.
//
// A value is either a single typed value in text form (see ValueText) or a whole record as compact
// JSON (see RecordWriter). Keys may be given as text, as an integer, or as an enumeration for
// which a `ToString(e)` returning its member's name is found next to the enumeration.
//
// The file is Data/<fileName>.<fileFormat> in the persistent data folder (SaveDataPreferences).
// A save never destroys the previous one: the file is replaced atomically, the previous good file
// is kept beside it as <file name>.bak, and a damaged file is kept as <file name>.damaged before
// it is replaced (see FileReplace). A load falls back to the backup when the main file is damaged.
//
// The backup only follows the game this container loaded: while it continues a game it loaded from
// a file, each save keeps the previous one as the backup. A container that loaded nothing (or
// started a new game) keeps the file it found as the backup on its first save and leaves that
// backup alone afterwards, so a new game started over an unread save never drops it.
//
// Each save is numbered within the run and named by the hash of its bytes in the log ("Save N
// queued", "Save N written", "Save loaded"), so that a later start can tell which save it found.
//
// The container is serialised on the caller's thread and the file written by the save writer
// (SaveWriter::Shared) in the background. Every read of a save file here flushes the writer first,
// so it sees the newest save.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/log.h"
#include "save/OrderedMap.h"
#include "save/Record.h"
#include "save/RecordReader.h"
#include "save/RecordWriter.h"
#include "save/Result.h"
#include "save/SaveWriter.h"
#include "save/ValueText.h"

namespace Corvanel::Save {

/// The text of a save key.
template <class K>
std::string SaveKeyText(const K& key)
{
    if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (std::is_enum_v<K>) {
        return std::string(ToString(key));  // the enumeration's own naming function
    } else {
        static_assert(std::is_integral_v<K> && !std::is_same_v<K, bool>,
                      "a save key is text, a number or an enum");
        return std::to_string(key);
    }
}

class SaveData {
public:
    /// Preference set once a save file has been written on this machine. A save file that is there
    /// is loaded without it (a damaged or lost prefs.json must not hide a save); then a warning says so.
    static constexpr std::string_view kSavedFlag = "IsSavedFile";

    SaveData() = default;

    /// The container, in file order.
    const OrderedMap& SavedData() const { return savedData_; }
    /// Whether the last load found the file (or its backup) and applied it.
    bool SuccessLoad() const { return successLoad_; }
    /// The file the last successful load read: the save file or its backup.
    const std::filesystem::path& LoadedFrom() const { return loadedFrom_; }

    /// Stores the text form of `value` under the key, replacing an existing value in its place.
    /// A record is stored as its compact JSON (and "Save value for class <type>" is logged).
    template <class K, class V>
    void SaveValue(const K& key, const V& value)
    {
        if constexpr (Record<V>) {
            uv::log::Info("Save value for class " + TypeName(typeid(V)));
            AddToDictionary(SaveKeyText(key), RecordWriter::ToJson(value));
        } else {
            AddToDictionary(SaveKeyText(key), ValueText::Write(value));
        }
    }

    /// Sets the value if the key exists, else adds the pair at the end.
    void AddToDictionary(std::string_view key, std::string value) { savedData_.Set(key, std::move(value)); }

    /// Reads the value of the key into `out`: a typed value (bool, int, float, string, Vec2, Vec3)
    /// is converted from its text; a record has the fields present in its JSON overwritten. A
    /// missing key or a value in the wrong form is an error, and `out` is left unchanged.
    template <class K, class T>
    Status LoadValue(const K& key, T& out) const
    {
        const std::string keyText = SaveKeyText(key);
        const std::string* text = savedData_.Find(keyText);
        if (text == nullptr) return Status::Error("nothing is saved under \"" + keyText + "\"");
        Status read;
        if constexpr (Record<T>) {
            read = RecordReader::FromJson(*text, out);
        } else {
            read = ValueText::Read(*text, out);
        }
        if (!read) return Status::Error("\"" + keyText + "\": " + read.message());
        return Status::Ok();
    }

    /// Logs each key, then its value, pair by pair.
    void PrintValues() const;

    /// Serialises the container and queues the save file (or the file of a numbered slot) for the
    /// writer; returns at once. An error here means nothing was queued; the write's own outcome
    /// goes to `done`, on this thread, at the writer's next Poll or Flush.
    Status QueueSaveDataFile(SaveWriter::Done done);
    Status QueueSaveDataFile(int slot, SaveWriter::Done done);
    /// The same, then waits for the write: its outcome.
    Status SaveDataFile();
    Status SaveDataFile(int slot);
    /// Reads the save file into the container. No file: SuccessLoad is false and nothing changes
    /// (not an error). A damaged file is replaced by its backup when that one loads; when
    /// neither loads the container keeps its contents, SuccessLoad is false and the error returned.
    Status LoadDataFile();
    Status LoadDataFile(int slot);
    /// The game this container continues is left for a new one: the next save keeps the file it
    /// replaces as the backup, and the saves after it leave that backup alone.
    void StartNewGame();

    /// The hash the log names a save file's bytes by (FNV-1a, 16 hex digits).
    static std::string ContentHash(std::string_view bytes);

    /// Whether the preferences record that a save file was written on this machine.
    static bool SaveFileExist();
    /// Whether the file is on the disk or queued for it.
    static bool FileExists(const std::filesystem::path& file);

    static std::filesystem::path SaveFolder();
    static std::filesystem::path SaveFilePath();
    static std::filesystem::path SaveFilePath(int slot);
    static std::filesystem::path BackupPath(const std::filesystem::path& file);
    static std::filesystem::path DamagedCopyPath(const std::filesystem::path& file);

    /// Reads one file's bytes with the given settings into a map (no change to any container),
    /// after the writer's queue.
    static Result<OrderedMap> ReadSaveFile(const std::filesystem::path& file, bool encrypted,
                                           std::string_view keyText);

    static std::string TypeName(const std::type_info& type);

private:
    Status QueueTo(const std::filesystem::path& path, SaveWriter::Done done);
    Status WriteTo(const std::filesystem::path& path);
    Status ReadFrom(const std::filesystem::path& path, bool slot);
    static Result<OrderedMap> ReadAndHash(const std::filesystem::path& file, bool encrypted, std::string_view keyText,
                                          std::string& hash);

    OrderedMap savedData_;
    std::set<std::filesystem::path> continues_;     // files whose loaded game this container goes on with
    std::set<std::filesystem::path> replacedOnce_;  // files whose previous content was kept as the backup
    int savesQueued_ = 0;
    bool successLoad_ = false;
    std::filesystem::path loadedFrom_;
};

}  // namespace Corvanel::Save
