#pragma once
// The shopkeeper: the kinds of item the store takes from the player, the tax rate of each tax level,
// the offer tables (one per biome from which on it applies) and the upgrades it sells.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "vocabulary/GameVocabulary.h"
#include "world/Drops.h"

/// An offer table and the lowest biome reached from which it fills the store.
struct BiomeStorePool {
    int32_t Biome = 0;
    uv::AssetRef<Drops> Pool;

    template <class V>
    void fields(V& v)
    {
        v("Biome", Biome);
        v("Pool", Pool);
    }
};

/// What an upgrade raises.
enum class UpgradeKind : int32_t {
    SafeSlot = 0,      // one more usable safe slot in the bag
    StorageSlots = 1,  // more usable slots in the base's storage
    StoreTax = 2,      // the next, lower, tax level of this store
};

/// An upgrade for sale: the price of each level in turn (the first entry buys the first level above
/// what a new game has); past the last price it is complete.
struct StoreUpgrade {
    UpgradeKind Kind = UpgradeKind::SafeSlot;
    /// Keys of the texts the upgrade page shows (its row, and the status line when chosen).
    std::string Name;
    std::string Description;
    std::vector<int32_t> Prices;
    CurrencyType Currency = CurrencyType::gold;
    /// Storage slots one level adds.
    int32_t Step = 1;

    template <class V>
    void fields(V& v)
    {
        v("Kind", Kind);
        v("Name", Name);
        v("Description", Description);
        v("Prices", Prices);
        v("Currency", Currency);
        v("Step", Step);
    }
};

class StoreNPC : public uv::Asset {
public:
    /// The key of the store's name.
    std::string Name;
    uv::AssetRef<uv::AnimationSet> NpcAnimations;
    /// Kinds of item the store buys from the player.
    std::vector<ItemType> ItemsToSell;
    /// Tax rate (0.15 is 15 %) by the player's tax level; a level past the list pays the last rate.
    std::vector<float> TaxValues;
    std::vector<BiomeStorePool> StorePools;
    std::vector<StoreUpgrade> Upgrades;

    template <class V>
    void fields(V& v)
    {
        v("Name", Name);
        v("NpcAnimations", NpcAnimations);
        v("ItemsToSell", ItemsToSell);
        v("TaxValues", TaxValues);
        v("StorePools", StorePools);
        v("Upgrades", Upgrades);
    }

    /// The tax rate of `level`: the entry, or the last one past the list (0 for an empty list).
    float TaxFor(int32_t level) const;
    bool Buys(ItemType kind) const;
};

namespace uv {
template <>
struct EnumNames<UpgradeKind> {
    static constexpr EnumName<UpgradeKind> kNames[] = {{"SafeSlot", UpgradeKind::SafeSlot},
                                                       {"StorageSlots", UpgradeKind::StorageSlots},
                                                       {"StoreTax", UpgradeKind::StoreTax}};
};
}  // namespace uv
