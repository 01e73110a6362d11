#pragma once
// One language the player can choose: the name shown in the menus and its file in
// content/languages/.
#include <string>

namespace Corvanel::Localization {

struct LanguageFile {
    /// The name shown in the language lists, as a native speaker names the language ("Español").
    std::string S_Name;
    /// The file in content/languages/, with its ending (".json", ".strings" or ".csv").
    std::string S_FileName;

    template <class V>
    void fields(V& v)
    {
        v("S_Name", S_Name);
        v("S_FileName", S_FileName);
    }
    bool operator==(const LanguageFile&) const = default;
};

}  // namespace Corvanel::Localization
