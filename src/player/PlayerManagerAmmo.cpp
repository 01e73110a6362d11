// The held ranged weapon and its magazine, for the ammunition display.
#include <string>

#include "items/RangeWeapon.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerManager.h"

const RangeWeapon* PlayerManager::HeldRangeWeapon() const
{
    // No controller, no weapon in hand or a weapon of another kind all give null, since
    // dynamic_cast fails quietly on pointers.
    if (PC == nullptr) return nullptr;
    return dynamic_cast<const RangeWeapon*>(PC->_playerAttacking->ActWeapon());
}

std::string PlayerManager::GunAmmoLabel() const
{
    const RangeWeapon* gun = HeldRangeWeapon();
    // An empty gun shows "0"; "--" appears only when no ranged weapon is held.
    return gun != nullptr ? std::to_string(gun->ActLocalAmmo) : "--";
}

void PlayerManager::UpdateAmmoBar()
{
    if (PlayerHud* hud = Hud()) hud->UpdateAmmoBar(HeldRangeWeapon());
}

void PlayerManager::UpdateAmmoContainers()
{
    if (PlayerHud* hud = Hud()) hud->UpdateAmmoContainers(HeldRangeWeapon());
}
