#pragma once
// On the player: coins that the player picks up go straight into the purse. It listens to the loot
// observer's coin pick-ups while it is active, and only then, so a player object of an earlier
// scene never credits a pick-up again.
#include "items/Coins.h"
#include "items/InventoryObserver.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class CoinPickUp : public uv::Component {
public:
    /// The loot observer listened to.
    uv::AssetRef<InventoryObserver> io;

    template <class V>
    void fields(V& v)
    {
        v("io", io);
    }

    /// Gold coins go to PlayerManager::GoldCoins, paid ones to GalacticsCoins; any other currency
    /// is refused with an error in the log and credits nothing.
    void AddCoin(const uv::AssetRef<Coins>& coins);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uv::ListenerId listener_;
};
