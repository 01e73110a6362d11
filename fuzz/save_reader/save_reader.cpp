// Fuzz target for the save file reader: every input is read as a plain save file and as an
// encrypted one, and is also encrypted and read back, so that the parser behind the decryption
// sees arbitrary text too. Values that load are read as every typed form and as a record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "save/Encryption.h"
#include "save/RecordReader.h"
#include "save/SaveFile.h"
#include "save/ValueText.h"

namespace {

using namespace Corvanel::Save;

constexpr std::string_view kKey = "fuzz-key";

enum class Kind { A = 0, B = 1 };

struct Item {
    int ItemId = 0;
    float Weight = 0;
    template <class V>
    void fields(V& v)
    {
        v("ItemId", ItemId);
        v("Weight", Weight);
    }
};

struct Everything {
    int I = 0;
    float F = 0;
    bool B = false;
    std::string S;
    Kind K = Kind::A;
    uv::Vec2 V2;
    uv::Vec3 V3;
    std::vector<int> Ints;
    std::vector<Item> Items;
    Item Nested;
    template <class V>
    void fields(V& v)
    {
        v("I", I);
        v("F", F);
        v("B", B);
        v("S", S);
        v("K", K);
        v("V2", V2);
        v("V3", V3);
        v("Ints", Ints);
        v("Items", Items);
        v("Nested", Nested);
    }
};

void UseFile(const Result<SaveFile>& file)
{
    if (!file) return;
    Result<OrderedMap> map = file->ToMap();
    if (!map) return;
    // What the writer makes of a file that loaded must read back as the same lists.
    Result<SaveFile> again = SaveFile::FromJson(file->ToJson());
    if (!again || again->keys != file->keys || again->values != file->values) std::abort();
    for (const auto& [key, value] : *map) {
        bool b = false;
        int i = 0;
        float f = 0;
        std::string s;
        uv::Vec2 v2;
        uv::Vec3 v3;
        (void)ValueText::Read(value, b);
        (void)ValueText::Read(value, i);
        (void)ValueText::Read(value, f);
        (void)ValueText::Read(value, s);
        (void)ValueText::Read(value, v2);
        (void)ValueText::Read(value, v3);
        Everything record;
        (void)RecordReader::FromJson(value, record);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    UseFile(SaveFile::Decode(bytes, std::nullopt));
    UseFile(SaveFile::Decode(bytes, kKey));

    Result<std::string> encrypted = Encryption::EncryptData(bytes, kKey);
    if (!encrypted) std::abort();
    Result<SaveFile> viaCipher = SaveFile::Decode(*encrypted, kKey);
    // Encrypting adds one line feed, which JSON ignores: both ways must agree.
    if (size <= SaveFile::kMaxFileBytes - 16 &&
        viaCipher.ok() != SaveFile::FromJson(std::string(bytes) + "\n").ok()) {
        std::abort();
    }
    UseFile(viaCipher);
    return 0;
}
