// The authors' folder table: 51 distinct keys, each below the data or the template root, and
// paths that can be replaced by key.
#include "items/AssetsPaths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(AssetsPaths, KeysAreDistinctAndPathsSitBelowTheirRoot)
{
    const auto& table = AssetsPaths::Table();
    EXPECT_EQ(table.size(), 51u);
    std::set<std::string> keys;
    for (const auto& e : table) {
        EXPECT_TRUE(keys.insert(e.key).second) << e.key << " twice";
        const std::string root = e.root == AssetsPaths::Root::Data ? "data/" : "templates/";
        EXPECT_EQ(AssetsPaths::Get(e.key), root + e.folder) << e.key;
    }
    // The same folder name below the two roots stays two paths.
    EXPECT_EQ(AssetsPaths::Get("CONSUMABLES_SO_PATH"), "data/Items/Consumables");
    EXPECT_EQ(AssetsPaths::Get("CONSUMABLES_PREFAB_PATH"), "templates/Items/Consumables");
}

TEST(AssetsPaths, SetReplacesAKnownPathAndRefusesAnUnknownKey)
{
    const std::string before = AssetsPaths::Get("PETS_SO_PATH");
    EXPECT_TRUE(AssetsPaths::Set("PETS_SO_PATH", "data/items/pets"));
    EXPECT_EQ(AssetsPaths::Get("PETS_SO_PATH"), "data/items/pets");
    AssetsPaths::Set("PETS_SO_PATH", before);

    EXPECT_FALSE(AssetsPaths::Set("PET_SO_PATH", "data/x"));
    EXPECT_EQ(AssetsPaths::Get("PET_SO_PATH"), "");
}

}  // namespace
