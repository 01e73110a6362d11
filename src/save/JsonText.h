#pragma once
// JSON text as the save file writes and reads it: strings escaped the standard way, floats in
// their shortest exact form, and a parser whose errors never quote the text it read.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "save/Result.h"

namespace Corvanel::Save {

/// A parsed JSON document whose floating-point numbers are floats, read straight from their text:
/// going through a double first would round some numbers twice and change a float on its way
/// back from the file.
using SaveJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

class JsonText {
public:
    /// Deepest nesting of arrays and objects that a save file or a record may use.
    static constexpr int kMaxDepth = 64;

    /// Appends `text` as a JSON string: quotation marks, backslashes and control characters are
    /// escaped, other characters are kept as UTF-8. Bytes that are not valid UTF-8 become U+FFFD.
    static void AppendString(std::string& out, std::string_view text);
    static std::string Quote(std::string_view text);

    /// Appends a float as the shortest decimal number that reads back as the same float. JSON has
    /// no infinities or NaN: those are written as the strings "Infinity", "-Infinity" and "NaN".
    static void AppendFloat(std::string& out, float value);

    /// Length of the well-formed UTF-8 character at the start of `s` (1 to 4), or 0 when there is
    /// none: overlong forms, surrogates and code points past U+10FFFF are not well-formed.
    static std::size_t Utf8SequenceLength(std::string_view s);

    /// Parses a JSON document, refusing nesting deeper than `maxDepth`.
    static Result<SaveJson> Parse(std::string_view text, int maxDepth = kMaxDepth);
    /// The same, keeping the members of objects in the order of the text.
    static Result<nlohmann::ordered_json> ParseOrdered(std::string_view text, int maxDepth = kMaxDepth);

    /// Shortest text of a float that reads back exactly ("1.5", "0.1", "1e+10", "inf", "nan").
    static std::string ShortestFloat(float value);
};

}  // namespace Corvanel::Save
