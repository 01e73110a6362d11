#pragma once
// The folders in which the authors keep the catalogue's records and templates, for content
// tools. Nothing in the game reads them.
#include <string>
#include <string_view>
#include <vector>

class AssetsPaths {
public:
    /// Data assets live below "data/", object templates below "templates/".
    enum class Root { Data, Template };
    struct Entry {
        const char* key;
        Root root;
        /// Folder below the root.
        const char* folder;
    };

    /// The 51 folders with their keys (e.g. "PETS_SO_PATH"), in a fixed order.
    static const std::vector<Entry>& Table();
    /// The content path of a key ("data/Pets"), as last set; "" for a key that is not in the table.
    static std::string Get(std::string_view key);
    /// Replaces the path of a key; false (and nothing changes) for a key that is not in the table.
    static bool Set(std::string_view key, std::string path);
};
