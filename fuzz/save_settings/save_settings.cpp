// Fuzz target for the save settings asset (data/Corvanel/SaveTool/SaveDataPreferences.json), read
// from text and from a scratch content folder as the save tool reads it. Settings that read name a
// save file that stays inside the data folder: one plain file name, for every slot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "../support/scratch_content.h"
#include "save/SaveDataPreferences.h"

namespace {

using Corvanel::Save::SaveDataPreferences;

bool PlainFile(const std::string& name)
{
    std::filesystem::path p(name);
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos && p.filename() == p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto fromText = SaveDataPreferences::FromJson(text);
    if (fromText) {
        if (!PlainFile(fromText->FileName())) std::abort();
        for (int slot : {0, 1, 9, 12345}) {
            if (!PlainFile(fromText->FileName(slot))) std::abort();
        }
    }
    // The file way (with its size limit) must agree with the text for files within the limit.
    uv::fuzz::WriteContent("data/Corvanel/SaveTool/SaveDataPreferences.json", text);
    auto fromFile = SaveDataPreferences::Load(uv::fuzz::ScratchContent());
    if (size <= SaveDataPreferences::kMaxAssetBytes && fromFile.ok() != fromText.ok()) std::abort();
    if (fromFile && fromText &&
        (fromFile->FileName(3) != fromText->FileName(3) || fromFile->EncryptSaveFile != fromText->EncryptSaveFile ||
         fromFile->EncryptionKey != fromText->EncryptionKey)) {
        std::abort();
    }
    return 0;
}
