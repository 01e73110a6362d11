// The player's ammunition display: the magazine of the held ranged weapon and its marks.
#include <string>
#include <vector>

#include "flow/ScriptsTools.h"
#include "items/RangeWeapon.h"
#include "platform/world.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

const RangeWeapon* PlayerManager::HeldRangeWeapon() const
{
    if (PC == nullptr) return nullptr;
    return dynamic_cast<const RangeWeapon*>(PC->_playerAttacking->ActWeapon());
}

std::string PlayerManager::GunAmmoLabel() const
{
    const RangeWeapon* gun = HeldRangeWeapon();
    return gun != nullptr ? std::to_string(gun->ActLocalAmmo) : "--";
}

void PlayerManager::UpdateAmmoBar()
{
    const RangeWeapon* gun = HeldRangeWeapon();
    if (gun == nullptr) return;
    if (auto* bar = AmmoBar.Get()) {
        bar->fillAmount = ScriptsTools::MapValues(static_cast<float>(gun->ActLocalAmmo), 0,
                                                  static_cast<float>(gun->MaxLocalAmmo), 0, 1);
    }
    if (auto* f = AmmoFeedback.Get()) f->PlayFeedbacks();
}

void PlayerManager::UpdateAmmoContainers()
{
    uv::Object* parent = AmmoMarkParent.Get();
    if (parent == nullptr) return;
    for (size_t i = 0; i < parent->Children().size(); ++i) {
        if (uv::Object* child = parent->Child(i)) parent->GetWorld().Destroy(child);
    }
    const RangeWeapon* gun = HeldRangeWeapon();
    if (gun == nullptr || !AmmoMark) return;
    // Every mark of the magazine is shown: one mark per shot the magazine holds.
    uv::SpawnOptions options;
    options.parent = parent;
    for (int32_t n = 0; n < gun->MaxLocalAmmo; ++n) uv::Spawn(AmmoMark, options);
}
