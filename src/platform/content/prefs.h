#pragma once
// The preference store: small named integers and strings that outlive a run (whether a save file
// was ever written, the chosen language, events already fired). Kept in prefs.json in the
// persistent data folder and replaced atomically on Save.
//
// A prefs.json that cannot be read as preferences is reported in the log and the store starts
// empty; the damaged file stays untouched until a change is saved, and then it is first copied to
// prefs.json.damaged.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/content/files.h"

namespace uv {

class Prefs {
public:
    /// Opens the store kept in `file` (read now; a missing file is an empty store).
    explicit Prefs(std::filesystem::path file);

    /// The game's store: prefs.json in files::PersistentDataPath(). When that folder changes (tests)
    /// the store is opened again from the new folder; unsaved changes of the old one are dropped.
    static Prefs& Shared();

    bool HasKey(std::string_view key) const;
    /// The integer under `key`, or `fallback` when there is none or it holds a string.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    /// The string under `key`, or `fallback` when there is none or it holds an integer.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    /// Writes the store if it changed since it was read or last saved.
    files::WriteResult Save();
    /// From now on every Save of a changed store fails with `reason`, the file untouched (another
    /// copy of the game owns the data folder); an empty reason allows writes again.
    static void RefuseWrites(std::string reason);

    const std::filesystem::path& Path() const { return file_; }
    /// True when the file read at opening was damaged and no change has been saved since.
    bool Damaged() const { return damagedBytes_.has_value(); }

    static constexpr std::size_t kMaxFileBytes = 1 << 20;

private:
    void Load();

    std::filesystem::path file_;
    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
    std::optional<std::string> damagedBytes_;  // content of a damaged file, kept until it is copied
    bool dirty_ = false;
};

}  // namespace uv
