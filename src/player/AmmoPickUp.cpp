/*
 * Subscribes to the loot observer on enabling and unsubscribes on disabling; an ammunition event
 * in between adds its amount to the player manager's reserve.
 */
#include "player/AmmoPickUp.h"

#include <string>

#include "platform/core/log.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(AmmoPickUp);

void AmmoPickUp::OnEnable()
{
    if (!io) {
        uv::log::Error("AmmoPickUp on '" + GetObject().Name() + "': no loot observer (io); ammunition is not credited");
        return;
    }
    listener_ = io->OnAmmoLoot.Add([this](uv::AssetRef<Ammo> ammo) { AddAmmo(ammo); });
}

void AmmoPickUp::OnDisable()
{
    // listener_ is unset when OnEnable found no io, so there is nothing to remove then.
    if (io && listener_) io->OnAmmoLoot.Remove(listener_);
}

void AmmoPickUp::AddAmmo(const uv::AssetRef<Ammo>& ammo)
{
    if (!ammo) return;
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) {
        uv::log::Warn("AmmoPickUp: no player to credit " + std::to_string(ammo->amount) + " rounds to");
        return;
    }
    pm->ActGlobalAmmo(pm->ActGlobalAmmo() + ammo->amount);
}
