#pragma once
// On the player: ammunition that the player picks up goes straight into the reserve (not capped by
// the reserve's maximum). It listens to the loot observer's ammunition pick-ups while it is active,
// and only then, so a player object of an earlier scene never credits a pick-up again.
#include "items/Ammo.h"
#include "items/InventoryObserver.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class AmmoPickUp : public uv::Component {
public:
    /// The loot observer listened to.
    uv::AssetRef<InventoryObserver> io;

    template <class V>
    void fields(V& v)
    {
        v("io", io);
    }

    /// PlayerManager::ActGlobalAmmo = reserve + amount.
    void AddAmmo(const uv::AssetRef<Ammo>& ammo);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uv::ListenerId listener_;
};
