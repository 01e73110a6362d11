/*
 * Converts between an ordered map, two parallel string lists and the bytes of a save file. Writing
 * goes from map to lists to JSON text and, given a key, through encryption; reading runs the same
 * steps backwards. The structure is checked in two stages: FromJson accepts lists of unequal
 * length, and ToMap then rejects missing values and repeated keys. Code that uses the lists
 * directly has to call ToMap first to get that second check.
 */
#include "save/SaveFile.h"

#include "platform/core/log.h"
#include "save/Encryption.h"
#include "save/JsonText.h"

namespace Corvanel::Save {
namespace {

void AppendList(std::string& out, std::string_view name, const std::vector<std::string>& items, bool last)
{
    out += "    ";
    JsonText::AppendString(out, name);
    out += ": [";
    if (!items.empty()) {
        out += '\n';
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += "        ";
            JsonText::AppendString(out, items[i]);
            // JSON forbids a trailing comma, so the final entry goes without one; `last` does the
            // same for the member. With two items, the first gets a comma and the second does not.
            if (i + 1 < items.size()) out += ',';
            out += '\n';
        }
        out += "    ";
    }
    out += ']';
    if (!last) out += ',';
    out += '\n';
}

Status ReadList(const SaveJson& doc, const char* name, std::vector<std::string>& out)
{
    auto it = doc.find(name);
    if (it == doc.end()) return Status::Error(std::string("the \"") + name + "\" list is missing");
    if (!it->is_array()) return Status::Error(std::string("\"") + name + "\" is not a list");
    // Collected aside and moved out at the end, so an error halfway leaves `out` untouched.
    std::vector<std::string> items;
    items.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const SaveJson& item = (*it)[i];
        if (!item.is_string()) {
            return Status::Error(std::string("\"") + name + "\" entry " + std::to_string(i) +
                                 " is not a string");
        }
        items.push_back(item.get<std::string>());
    }
    out = std::move(items);
    return Status::Ok();
}

}  // namespace

void SaveFile::AddDataToFile(const OrderedMap& data)
{
    uv::log::Info("Add data to file");
    *this = FromMap(data);
}

SaveFile SaveFile::FromMap(const OrderedMap& data)
{
    SaveFile file;
    file.keys.reserve(data.size());
    file.values.reserve(data.size());
    for (const auto& [key, value] : data) {
        file.keys.push_back(key);
        file.values.push_back(value);
    }
    return file;
}

Result<OrderedMap> SaveFile::ToMap() const
{
    // Two keys with one value are an error; one key with two values loads, and the second value is
    // dropped.
    if (keys.size() > values.size()) {
        return Result<OrderedMap>::Error("the file lists " + std::to_string(keys.size()) + " keys but only " +
                                         std::to_string(values.size()) + " values");
    }
    OrderedMap map;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!map.Add(keys[i], values[i])) {
            // The key itself is file content, which is not repeated in messages.
            return Result<OrderedMap>::Error("key entry " + std::to_string(i) + " repeats an earlier key");
        }
    }
    return map;
}

Status SaveFile::ApplyData(OrderedMap& data) const
{
    Result<OrderedMap> map = ToMap();
    // The whole map is built before `data` is assigned, so a bad entry cannot leave it half
    // replaced.
    if (!map) return map.status();
    data = std::move(map).value();
    return Status::Ok();
}

std::string SaveFile::ToJson() const
{
    std::string out = "{\n";
    AppendList(out, "keys", keys, false);
    AppendList(out, "values", values, true);
    out += '}';
    return out;
}

Result<SaveFile> SaveFile::FromJson(std::string_view text)
{
    Result<SaveJson> doc = JsonText::Parse(text);
    if (!doc) return doc.status();
    if (!doc->is_object()) return Result<SaveFile>::Error("the file is not a JSON object");
    SaveFile file;
    if (Status s = ReadList(*doc, "keys", file.keys); !s) return s;
    if (Status s = ReadList(*doc, "values", file.values); !s) return s;
    return file;
}

Result<std::string> SaveFile::Encode(std::optional<std::string_view> keyText) const
{
    std::string json = ToJson();
    if (!keyText) return json;
    return Encryption::EncryptData(json, *keyText);
}

Result<SaveFile> SaveFile::Decode(std::string_view bytes, std::optional<std::string_view> keyText)
{
    // Limits the bytes as stored, before any decryption or parsing is spent on them.
    if (bytes.size() > kMaxFileBytes) {
        return Result<SaveFile>::Error("the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
    if (!keyText) return FromJson(bytes);
    // Nothing is detected here: the caller decides the form, and a plain file passed with a key
    // goes to decryption all the same.
    Result<std::string> plain = Encryption::DecryptData(bytes, *keyText);
    if (!plain) return plain.status();
    return FromJson(*plain);
}

}  // namespace Corvanel::Save
