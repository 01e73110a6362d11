// Fuzz target for the three kinds of language file (JSON, quoted strings, semicolon CSV): every
// input is read by each parser. A file that fails as a whole gives no texts; a warning names the
// file; the lines the parsers split a text into never hold a line end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localization/LanguageParsers.h"

namespace {

using namespace Corvanel::Localization;

void Check(const ParsedLanguage& parsed, std::string_view file)
{
    if (!parsed.error.empty() && !parsed.texts.empty()) std::abort();
    for (const auto& w : parsed.warnings) {
        if (w.substr(0, file.size()) != file) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(ParseLanguage(FileTypes::Json, "languages/Fuzz.json", text), "languages/Fuzz.json");
    Check(ParseLanguage(FileTypes::Strings, "languages/Fuzz.strings", text), "languages/Fuzz.strings");
    Check(ParseLanguage(FileTypes::CSV, "languages/Fuzz.csv", text), "languages/Fuzz.csv");
    for (std::string_view line : SplitLines(text)) {
        if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
    }
    return 0;
}
