// Fuzz target for the preference store's file (prefs.json in the data folder). Whatever the file
// holds, the store opens; after a change is saved the file reads back undamaged with the change,
// and a damaged file has first been kept whole as prefs.json.damaged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "../support/scratch_content.h"
#include "platform/content/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uv::log::Capture quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = uv::fuzz::WriteScratch("data/prefs.json", bytes);
    std::filesystem::path damagedCopy = file;
    damagedCopy += ".damaged";
    std::error_code ec;
    std::filesystem::remove(damagedCopy, ec);

    bool damaged = false;
    {
        uv::Prefs prefs(file);
        damaged = prefs.Damaged();
        // Reads of what the file held, under keys it may well use.
        for (const char* key : {"", "language", "a", "0", "saveWritten"}) {
            (void)prefs.HasKey(key);
            (void)prefs.GetInt(key, 7);
            (void)prefs.GetString(key, "x");
        }
        const int before = prefs.GetInt("fuzz.count", 0);
        prefs.SetInt("fuzz.count", before == 1 ? 2 : 1);
        prefs.SetString("fuzz.text", bytes.substr(0, 0));
        prefs.DeleteKey("language");
        if (!prefs.Save()) std::abort();
    }
    uv::Prefs again(file);
    if (again.Damaged() || again.GetInt("fuzz.count", 0) == 0 || !again.HasKey("fuzz.text") ||
        again.HasKey("language")) {
        std::abort();
    }
    if (damaged && size <= uv::Prefs::kMaxFileBytes) {
        std::ifstream in(damagedCopy, std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept != bytes) std::abort();
    }
    return 0;
}
