#pragma once
// The form of a JSON language file: {"LI_Items": [{"key": ..., "value": ...}, ...]}.
#include <string>
#include <vector>

namespace Corvanel::Localization {

/// One text of a language: its key and the text shown.
struct LocalizationItem {
    std::string key;
    std::string value;

    template <class V>
    void fields(V& v)
    {
        v("key", key);
        v("value", value);
    }
};

/// The root of a JSON language file.
struct LocalizationData {
    std::vector<LocalizationItem> LI_Items;

    template <class V>
    void fields(V& v)
    {
        v("LI_Items", LI_Items);
    }
};

}  // namespace Corvanel::Localization
