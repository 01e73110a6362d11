/*
 * Reads the save settings from a JSON asset and keeps one copy for the whole process. The first
 * call of current() loads the asset from the content root, and later calls return the same object
 * until SetCurrent, ResetCurrent or SetContentRoot changes the cache.
 */
#include "save/SaveDataPreferences.h"

#include "platform/content/packaged.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/content/files.h"
#include "platform/core/log.h"
#include "save/RecordReader.h"

namespace Corvanel::Save {
namespace {

struct Cache {
    std::optional<std::filesystem::path> root;
    std::unique_ptr<SaveDataPreferences> current;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

// A name part of the save file must stay a plain name inside the save folder.
bool IsPlainName(std::string_view name)
{
    // Rejects what could turn the name into another path: "..", either slash, or a zero byte,
    // which would end a C path early. A dot inside is fine, so "save.v2" passes.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

}  // namespace

std::string SaveDataPreferences::FileName() const
{
    return fileName + "." + fileFormat;
}

std::string SaveDataPreferences::FileName(int slot) const
{
    return fileName + std::to_string(slot) + "." + fileFormat;
}

std::filesystem::path SaveDataPreferences::ContentRoot()
{
    Cache& cache = TheCache();
    if (cache.root) return *cache.root;
    // The game's content folder, as every other content file is found.
    return uv::packaged::Root();
}

void SaveDataPreferences::SetContentRoot(const std::filesystem::path& root)
{
    TheCache().root = root;
    // Settings loaded from the old root would otherwise stay in use; those given through
    // SetCurrent are dropped too.
    ResetCurrent();
}

void SaveDataPreferences::SetCurrent(const SaveDataPreferences& preferences)
{
    TheCache().current = std::make_unique<SaveDataPreferences>(preferences);
}

void SaveDataPreferences::ResetCurrent()
{
    TheCache().current.reset();
}

const SaveDataPreferences& SaveDataPreferences::current()
{
    // The returned reference dies with the cached object, so it must not be held across a call
    // that replaces or drops the cache.
    Cache& cache = TheCache();
    if (!cache.current) {
        Result<SaveDataPreferences> loaded = Load(ContentRoot());
        if (loaded) {
            cache.current = std::make_unique<SaveDataPreferences>(std::move(loaded).value());
        } else {
            uv::log::Error("save settings: " + loaded.message() + "; using the default settings");
            // The defaults are cached as well, so a broken asset is logged once and not read again
            // until the cache is dropped.
            cache.current = std::make_unique<SaveDataPreferences>();
        }
    }
    return *cache.current;
}

Result<SaveDataPreferences> SaveDataPreferences::Load(const std::filesystem::path& contentRoot)
{
    std::filesystem::path file = contentRoot / "data" / (std::string(kResourcePath) + ".json");
    uv::files::ReadResult read = uv::files::ReadFile(file, kMaxAssetBytes);
    if (!read.ok())
        return Result<SaveDataPreferences>::Error("cannot read " + file.string() + ": " + read.reason);
    Result<SaveDataPreferences> parsed = FromJson(*read.bytes);
    if (!parsed) return Result<SaveDataPreferences>::Error(file.string() + ": " + parsed.message());
    return parsed;
}

Result<SaveDataPreferences> SaveDataPreferences::FromJson(std::string_view json)
{
    SaveDataPreferences preferences;
    Result<SaveJson> doc = JsonText::Parse(json);
    if (!doc) return doc.status();
    if (!doc->is_object()) return Result<SaveDataPreferences>::Error("the settings are not a JSON object");
    if (Status read = RecordReader::FromJsonValue(*doc, preferences); !read) return read;
    // Checked after reading, on the asset's values merged over the defaults, because FileName
    // joins both parts into a path below the save folder.
    if (!IsPlainName(preferences.fileName) || !IsPlainName(preferences.fileFormat)) {
        return Result<SaveDataPreferences>::Error(
            "fileName and fileFormat must be plain names without slashes");
    }
    return preferences;
}

}  // namespace Corvanel::Save
