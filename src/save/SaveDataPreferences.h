#pragma once
// Settings of the save tool, a data asset at the resource path
// "Corvanel/SaveTool/SaveDataPreferences" (content/data/Corvanel/SaveTool/SaveDataPreferences.json):
// the save file's name and extension, whether it is encrypted, and the text its key is made from.
// Loaded once and cached; values the asset leaves out keep the defaults below.
#include <filesystem>
#include <string>
#include <string_view>

#include "save/Result.h"

namespace Corvanel::Save {

class SaveDataPreferences {
public:
    std::string fileName = "fileName";
    std::string fileFormat = "savefile";
    bool EncryptSaveFile = false;
    std::string EncryptionKey = "defaultcipher";

    template <class V>
    void fields(V& v)
    {
        v("fileName", fileName);
        v("fileFormat", fileFormat);
        v("EncryptSaveFile", EncryptSaveFile);
        v("EncryptionKey", EncryptionKey);
    }

    /// fileName "." fileFormat, e.g. "fileName.savefile".
    std::string FileName() const;
    /// fileName, the slot number in decimal, "." fileFormat, e.g. "fileName2.savefile".
    std::string FileName(int slot) const;

    static constexpr std::string_view kResourcePath = "Corvanel/SaveTool/SaveDataPreferences";
    static constexpr std::size_t kMaxAssetBytes = 64 * 1024;

    /// The cached settings, loaded from the content folder on first use. When the asset is missing
    /// or broken the defaults are used and the error is logged (never the key).
    static const SaveDataPreferences& current();
    /// The content folder (the one holding data/); the cache is dropped so the next use reloads.
    /// Until set: $UNDERVEIN_CONTENT_DIR, else "content" in the working folder.
    static void SetContentRoot(const std::filesystem::path& root);
    static std::filesystem::path ContentRoot();
    /// Replaces the cached settings for the rest of the run (tools and tests).
    static void SetCurrent(const SaveDataPreferences& preferences);
    /// Drops the cache; the next use loads the asset again.
    static void ResetCurrent();

    /// Reads the asset from `contentRoot`/data/<resource path>.json.
    static Result<SaveDataPreferences> Load(const std::filesystem::path& contentRoot);
    /// Reads the asset from JSON text; the fields it holds replace the defaults.
    static Result<SaveDataPreferences> FromJson(std::string_view json);
};

}  // namespace Corvanel::Save
