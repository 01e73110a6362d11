#pragma once
// The loot notifier: dropped items announce what the player picked up, and the inventory manager,
// the purse and the ammunition reserve listen. One shared data asset (`kSharedPath`) serves the
// whole game; a dropped item reaches the inventory only through the observer the manager listens to.
// The lists are filled at run time; the asset itself has no authored fields.
#include <cstdint>
#include <functional>

#include "items/Ammo.h"
#include "items/Coins.h"
#include "items/Item.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/event.h"

/// A picked-up item and its count (0 means one unit).
using InventoryItemCallBack = std::function<void(uv::AssetRef<Item> item, int32_t i)>;
using AmmoItemCallBack = std::function<void(uv::AssetRef<Ammo> ammo)>;
using CoinItemCallBack = std::function<void(uv::AssetRef<Coins> coins)>;

class InventoryObserver : public uv::Asset {
public:
    /// The observer the game manager gives the inventory manager, and that dropped items name.
    static constexpr const char* kSharedPath = "data/inventory/InventoryObserver";

    uv::Event<uv::AssetRef<Item>, int32_t> OnItemLoot;
    uv::Event<uv::AssetRef<Ammo>> OnAmmoLoot;
    uv::Event<uv::AssetRef<Coins>> OnCoinsLoot;

    template <class V>
    void fields(V&)
    {
    }

    /// Each raises its list; with no listener nothing happens.
    void LootItem(const uv::AssetRef<Item>& item, int32_t i) const { OnItemLoot.Invoke(item, i); }
    void LootItem(const uv::AssetRef<Ammo>& ammo) const { OnAmmoLoot.Invoke(ammo); }
    void LootItem(const uv::AssetRef<Coins>& coins) const { OnCoinsLoot.Invoke(coins); }
};
