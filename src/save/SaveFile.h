#pragma once
// The form in which the save container reaches the disk: two parallel lists, `keys` and
// `values`, entry i of `values` belonging to entry i of `keys`.
//
// On disk it is this pretty-printed JSON, in UTF-8 without a byte-order mark and without a final
// line break, lines separated by one line feed, four spaces per level:
//
//     {
//         "keys": [
//             "Hp",
//             "CustomClass"
//         ],
//         "values": [
//             "10",
//             "{\"PlayerIndex\":1,\"PlayerTag\":\"Ana\"}"
//         ]
//     }
//
// An empty list stands on its member's line as "[]". Encrypted, the file is instead the AES
// ciphertext of that text followed by one line feed (see Encryption).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/OrderedMap.h"
#include "save/Result.h"

namespace Corvanel::Save {

class SaveFile {
public:
    std::vector<std::string> keys;
    std::vector<std::string> values;

    /// Largest save file that is read; anything longer is a damaged file.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    /// Sets both lists from `data`, in its order. Logs "Add data to file".
    void AddDataToFile(const OrderedMap& data);
    /// The same without the log line.
    static SaveFile FromMap(const OrderedMap& data);

    /// Replaces `data` with the pairs of the file. A key listed twice, or more keys than values,
    /// makes it a damaged file: `data` is left unchanged and the error returned. Values beyond the
    /// last key are ignored.
    Status ApplyData(OrderedMap& data) const;
    Result<OrderedMap> ToMap() const;

    /// The exact text of the file (unencrypted form).
    std::string ToJson() const;
    /// Reads the unencrypted text. Accepted: an object whose "keys" and "values" are lists of
    /// strings (other members are ignored), with white space anywhere JSON allows it and an
    /// optional leading byte-order mark.
    static Result<SaveFile> FromJson(std::string_view text);

    /// The file's bytes: the JSON text, or with a key text its encrypted form.
    Result<std::string> Encode(std::optional<std::string_view> keyText) const;
    /// Reads a file's bytes: decrypted with `keyText` when given, size-checked, parsed.
    static Result<SaveFile> Decode(std::string_view bytes, std::optional<std::string_view> keyText);
};

}  // namespace Corvanel::Save
