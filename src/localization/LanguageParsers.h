#pragma once
// Reading the three kinds of language file into a map from key to text. The parsers only read
// text: LocalizationManager finds the file, logs what they report and keeps the map.
//
// Every kind is UTF-8, with or without a byte-order mark, and its lines may end with a line feed,
// a carriage return or both. A broken line never stops a load: it is skipped with one warning that
// names the file and the line, and the rest of the file still counts. A key given twice keeps its
// first text.
//   JSON     {"LI_Items": [{"key": "...", "value": "..."}, ...]}. A file that is not JSON or has no
//            "LI_Items" list is one error and gives no texts.
//   strings  "key" = "text";  per line. Lines that do not begin with a quotation mark (comments,
//            blank lines) are skipped silently. There are no escapes: a quotation mark ends the text.
//   CSV      key;text  per line; fields after the second are ignored. No header, no quoting.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "localization/FileTypes.h"

namespace Corvanel::Localization {

/// Key to text, searchable by string_view.
using TextMap = std::map<std::string, std::string, std::less<>>;

/// What a parser made of one file.
struct ParsedLanguage {
    TextMap texts;
    /// One line per skipped line or item: "<file>:<line>: <what>".
    std::vector<std::string> warnings;
    /// Set when the file as a whole could not be read (then `texts` is empty).
    std::string error;
};

/// The parsers. `file` only names the file in the messages.
ParsedLanguage ParseJson(std::string_view file, std::string_view text);
ParsedLanguage ParseStrings(std::string_view file, std::string_view text);
ParsedLanguage ParseCsv(std::string_view file, std::string_view text);
/// The parser of `type`.
ParsedLanguage ParseLanguage(FileTypes type, std::string_view file, std::string_view text);

/// The lines of a text without its byte-order mark, split at "\r\n", "\r" or "\n". The empty rest
/// after a final line end is not a line.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace Corvanel::Localization
