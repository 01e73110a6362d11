#pragma once
// The shipped languages as the game parses them, read straight from the source tree's content,
// and the test language made from English: for tests that check texts in every language.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "localization/LanguageParsers.h"
#include "localization/PseudoLanguage.h"

namespace shipped_languages {

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Language {
    std::string name;
    Corvanel::Localization::TextMap texts;
};

/// English, Spanish, German and the test language, in that order.
inline std::vector<Language> Languages()
{
    using Corvanel::Localization::FileTypes;
    const std::filesystem::path folder = UV_SOURCE_DIR "/content/languages";
    std::vector<Language> out;
    for (const auto& [name, file, type] : {std::tuple{"English", "English.json", FileTypes::Json},
                                           std::tuple{"Spanish", "Spanish.strings", FileTypes::Strings},
                                           std::tuple{"German", "German.csv", FileTypes::CSV}}) {
        const std::filesystem::path path = folder / file;
        out.push_back({name, Corvanel::Localization::ParseLanguage(type, path.string(), ReadFile(path)).texts});
    }
    Language pseudo{"test language", {}};
    for (const auto& [key, text] : out.front().texts) pseudo.texts[key] = Corvanel::Localization::Pseudolocalize(text);
    out.push_back(std::move(pseudo));
    return out;
}

}  // namespace shipped_languages
