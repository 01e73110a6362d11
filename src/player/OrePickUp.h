#pragma once
// On the player: counts the ore picked up in this run (the player of a mine lives as long as its
// biome's scene) and hands the count and the last pick-up to the HUD, so that mining shows at once
// and not only in the inventory screen. It listens to the loot observer's item pick-ups while it
// is active, and only then.
#include <cstdint>

#include "items/InventoryObserver.h"
#include "items/Item.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class OrePickUp : public uv::Component {
public:
    /// The loot observer listened to.
    uv::AssetRef<InventoryObserver> io;

    template <class V>
    void fields(V& v)
    {
        v("io", io);
    }

    /// Ore units picked up since this player came into the mine.
    int32_t OreThisRun() const { return oreThisRun_; }
    /// Counts an ore pick-up of `count` units (0 means one) and shows it; other items are not ore.
    void PickedUp(const uv::AssetRef<Item>& item, int32_t count);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    int32_t oreThisRun_ = 0;
    uv::ListenerId listener_;
};
