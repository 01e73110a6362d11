/*
 * Looks up content folders by key. Table holds the defaults, and the first Get or Set builds one
 * map of full paths from them, which both functions share from then on. Set changes that map only,
 * so later Get calls see the new path while Table still lists the default.
 */
#include "items/AssetsPaths.h"

#include <functional>
#include <map>
#include <utility>

namespace {

// The lambda runs once, on the first call. The map is returned by reference so that a change made
// by Set lasts, and std::less<> lets find take a string_view without building a string.
std::map<std::string, std::string, std::less<>>& Current()
{
    static std::map<std::string, std::string, std::less<>> paths = [] {
        std::map<std::string, std::string, std::less<>> m;
        // Root and folder are joined here: PETS_SO_PATH becomes "data/Pets" and COINS_PREFAB_PATH
        // "templates/Coins". If a key stood twice in the table, the later entry would win.
        for (const auto& e : AssetsPaths::Table())
            m[e.key] = std::string(e.root == AssetsPaths::Root::Data ? "data/" : "templates/") + e.folder;
        return m;
    }();
    return paths;
}

}  // namespace

// Keys are matched exactly, including case, and their endings vary (_PATH, _Path). Each folder is
// written out in full from its root, so giving ENEMIES_SO_PATH another path does not move
// ENEMIES_BIOME1_SO_PATH.
const std::vector<AssetsPaths::Entry>& AssetsPaths::Table()
{
    static const std::vector<Entry> table = {
        {"PETS_SO_PATH", Root::Data, "Pets"},
        {"SKINS_SO_PATH", Root::Data, "Skins"},
        {"ULTIS_SO_PATH", Root::Data, "Ultis"},
        {"OREROCKS_SO_PATH", Root::Data, "OreRocks"},
        {"Drops_SO_PATH", Root::Data, "Drops"},
        {"ITEMS_SO_PATH", Root::Data, "Items"},
        {"CONSUMABLES_SO_PATH", Root::Data, "Items/Consumables"},
        {"CONSUMABLES_PREFAB_PATH", Root::Template, "Items/Consumables"},
        {"COLLECTABLES_SO_PATH", Root::Data, "Items/Collectables"},
        {"COLLECTABLES_PREFAB_PATH", Root::Template, "Items/Collectables"},
        {"OREITEMS_SO_Path", Root::Data, "Items/OreItems"},
        {"OREITEMS_PREFABS_Path", Root::Template, "Ores/Items"},
        {"AMMO_SO_PATH", Root::Data, "Items/Ammo"},
        {"AMMO_PREFABS_PATH", Root::Template, "Items/Ammo"},
        {"ENEMIES_BIOME1_SO_PATH", Root::Data, "Enemies/Enemies_Biome_1"},
        {"ENEMIES_BIOME1_PREFAB_PATH", Root::Template, "Enemies/Biome_1"},
        {"OREROCK_BIOME1_PREFAB_Path", Root::Template, "Ores/OreRocks/Biome_1"},
        {"OREROCKS_BIOME1_SO_PATH", Root::Data, "OreRocks/OreRocks_Biome_1"},
        {"ENEMIES_BIOME2_PREFAB_PATH", Root::Template, "Enemies/Biome_2"},
        {"ENEMIES_BIOME2_SO_PATH", Root::Data, "Enemies/Enemies_Biome_2"},
        {"OREROCK_BIOME2_PREFAB_Path", Root::Template, "Ores/OreRocks/Biome_2"},
        {"OREROCKS_BIOME2_SO_PATH", Root::Data, "OreRocks/OreRocks_Biome_2"},
        {"ENEMIES_BIOME3_PREFAB_PATH", Root::Template, "Enemies/Biome_3"},
        {"ENEMIES_BIOME3_SO_PATH", Root::Data, "Enemies/Enemies_Biome_3"},
        {"OREROCK_BIOME3_PREFAB_Path", Root::Template, "Ores/OreRocks/Biome_3"},
        {"OREROCKS_BIOME3_SO_PATH", Root::Data, "OreRocks/OreRocks_Biome_3"},
        {"ENEMIES_SO_PATH", Root::Data, "Enemies"},
        {"ENEMIES_MISC_PREFAB_PATH", Root::Template, "Enemies/Misc"},
        {"ENEMIES_MISC_SO_PATH", Root::Data, "Enemies/Misc"},
        {"BULLET_PREFAB_PATH", Root::Template, "Weapons/Bullets"},
        {"BULLETPlayer_SO_PATH", Root::Data, "Bullets/PlayerBullets"},
        {"BULLETEnemies_SO_PATH", Root::Data, "Bullets/EnemiesBullets"},
        {"BULLETCinematics_SO_PATH", Root::Data, "Bullets/CinematicsBullets"},
        {"BULLETBoss_SO_PATH", Root::Data, "Bullets/BossBullets"},
        {"WEAPONS_SO_PATH", Root::Data, "Weapons"},
        {"RANGEWEAPON_SO_PATH", Root::Data, "Weapons/RangeWeapons"},
        {"RANGEWEAPON_ITEM_PATH", Root::Template, "Weapons/RangeWeapon/Items"},
        {"RANGEWEAPON_OBJECT_PATH", Root::Template, "Weapons/RangeWeapon/Weapons"},
        {"MELEEWEAPON_SO_PATH", Root::Data, "Weapons/MeleeWeapons"},
        {"MELEEWEAPON_ITEM_PATH", Root::Template, "Weapons/MeleeWeapon/Items"},
        {"MELEEWEAPON_OBJECT_PATH", Root::Template, "Weapons/MeleeWeapon/Weapons"},
        {"PICKAXES_SO_PATH", Root::Data, "Pickaxes"},
        {"PICKAXES_PREFAB_PATH", Root::Template, "Weapons/Pickaxes/Items"},
        {"PICKAXES_OBJECT_PATH", Root::Template, "Weapons/Pickaxes/Weapons"},
        {"COINS_SO_PATH", Root::Data, "Coins"},
        {"COINS_PREFAB_PATH", Root::Template, "Coins"},
        {"STORE_PATH", Root::Data, "Store"},
        {"PICKAXE_STORE_PATH", Root::Data, "Store/StorePickaxe"},
        {"WEAPONS_STORE_PATH", Root::Data, "Store/StoreWeapons"},
        {"ITEMS_STORE_PATH", Root::Data, "Store/StoreItems"},
        {"SELL_STORE_PATH", Root::Data, "Store/StoreSell"},
    };
    return table;
}

// Returns a copy, which a later Set does not change. An unknown key gives an empty string, so a
// misspelt key shows up only as an empty path.
std::string AssetsPaths::Get(std::string_view key)
{
    auto& paths = Current();
    auto it = paths.find(key);
    return it == paths.end() ? std::string() : it->second;
}

// Replaces the path of a known key. The new path is stored as given, with no root put in front: to
// point PETS_SO_PATH at another data folder, the caller passes "data/Other", not "Other".
bool AssetsPaths::Set(std::string_view key, std::string path)
{
    auto& paths = Current();
    auto it = paths.find(key);
    // An unknown key is refused rather than added, so the map keeps exactly the keys of Table.
    if (it == paths.end()) return false;
    it->second = std::move(path);
    return true;
}
