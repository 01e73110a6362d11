// The controller's weapon and tool operations: equipping from the inventory, the weapon swap, the
// dash entry, the held tool's speed factor, the swing blur and the hit windows.
#include <memory>

#include "items/InventoryManager.h"
#include "platform/core/world.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerManager.h"
#include "player/WeaponVisuals.h"

namespace {
/// The item of one slot of a slot array, or none.
uv::AssetRef<Item> SlotItem(const InventorySlots& slots, size_t slot)
{
    // An index past the end and an empty slot give the same empty reference, so callers need only
    // one test.
    if (slot >= slots.size() || IsEmptySlot(slots[slot])) return {};
    return slots[slot]->item;
}
}  // namespace

// The run-time type picks the owner: a Pickaxe goes to the mining side, and everything else goes
// to the attacking side. An empty reference fails the cast, so it also ends up in ActWeapon.
void PlayerController::ChangePlayerWeapon(const uv::AssetRef<Weapon>& weapon)
{
    if (auto pickaxe = std::dynamic_pointer_cast<Pickaxe>(weapon.asset)) {
        _playerMining->ActPickaxe(uv::AssetRef<Pickaxe>{pickaxe});
    } else {
        _playerAttacking->ActWeapon(weapon);
    }
}

// This overload empties one hand by kind instead of equipping. Clearing one kind leaves the others
// as they are, and none changes nothing.
void PlayerController::ChangePlayerWeapon(AttackType type)
{
    switch (type) {
        case AttackType::Range:
            _playerAttacking->_actRangeWeapon = {};
            break;
        case AttackType::Melee:
            _playerAttacking->_actMeleeWeapon = {};
            break;
        case AttackType::Pickaxe:
            _playerMining->ActPickaxe(uv::AssetRef<Pickaxe>{});
            break;
        case AttackType::none:
            break;
    }
}

uv::AssetRef<Weapon> PlayerController::WeaponInSlot(size_t slot) const
{
    const InventoryManager* inventory = InventoryManager::current();
    if (inventory == nullptr) return {};
    // The cast leaves the reference empty for an item that is not a Weapon, so an empty slot, a
    // bad index and an unsuitable item all look alike to the callers.
    return uv::AssetRef<Weapon>{std::dynamic_pointer_cast<Weapon>(SlotItem(inventory->WeaponInventory, slot).asset)};
}

// Brings the hand in line with the two weapon slots. A held weapon is taken away only when both
// slots are empty; with an empty hand, slot 0 is preferred to slot 1.
void PlayerController::UpdateActWeapon()
{
    Attacking& state = *_playerAttacking;
    if (state.ActWeapon() == nullptr) state.ActiveWeapons(false);
    const uv::AssetRef<Weapon> first = WeaponInSlot(0);
    const uv::AssetRef<Weapon> second = WeaponInSlot(1);
    if (state.ActWeapon() != nullptr) {
        if (first || second) return;
        state.ActiveWeapons(false);
        state.ActWeapon(uv::AssetRef<Weapon>{});
        return;
    }
    if (first) {
        state.ActWeapon(first);
    } else if (second) {
        state.ActWeapon(second);
    }
}

void PlayerController::UpdatePickaxe()
{
    // A pickaxe already in hand is kept, and the slot is read only when there is none.
    if (_playerMining->ActPickaxe() != nullptr) return;
    const InventoryManager* inventory = InventoryManager::current();
    if (inventory == nullptr) return;
    auto pickaxe = std::dynamic_pointer_cast<Pickaxe>(SlotItem(inventory->PickaxeSlot, 0).asset);
    if (pickaxe) _playerMining->ActPickaxe(uv::AssetRef<Pickaxe>{pickaxe});
}

// Range and melee share the attacking side's active weapon, while the pickaxe comes from the
// mining side. The result is null for none and for an empty hand, so callers must test it.
Weapon* PlayerController::GetActTool() const
{
    switch (ActToolType) {
        case AttackType::Pickaxe:
            return _playerMining->ActPickaxe();
        case AttackType::Range:
        case AttackType::Melee:
            return _playerAttacking->ActWeapon();
        case AttackType::none:
            break;
    }
    return nullptr;
}

void PlayerController::SwapWeapons(const uv::input::CallbackContext&)
{
    if (states_.Is(PlayerStateId::Cinematic)) return;
    const uv::AssetRef<Weapon> first = WeaponInSlot(0);
    const uv::AssetRef<Weapon> second = WeaponInSlot(1);
    if (!first || !second) return;
    // With the slot 0 weapon in hand the second is next. With the slot 1 weapon, or one found in
    // neither slot, the first is next.
    const uv::AssetRef<Weapon>& next = first.get() == _playerAttacking->ActWeapon() ? second : first;
    // Read before the change: equipping stops the attack routine, which then reads as ended.
    const bool actionRan = static_cast<bool>(ActAction);
    ChangePlayerWeapon(next);
    // The interrupted action cannot run its remaining steps, so the permission to attack and the
    // speed are restored here. The factor comes from the tool held after the change, or is 1
    // without one.
    if (actionRan) {
        StopStateRoutine(ActAction);
        ActAction = {};
        canAttack = true;
        const Weapon* tool = GetActTool();
        SetSpeedFactor(tool != nullptr ? tool->HoldingDebuffSpeed : 1.0f);
    }
    DestroyBlur();
}

void PlayerController::RefreshHeldTool()
{
    if (const Weapon* tool = GetActTool()) SetSpeedFactor(tool->HoldingDebuffSpeed);
    PlayerManager* pm = PlayerManager::current();
    PlayerHud* hud = pm != nullptr ? pm->Hud() : nullptr;
    if (hud == nullptr) return;
    // Melee hides the ammunition bar. Otherwise a held ranged weapon has its marks and fill
    // rebuilt before the bar is shown; with neither, the bar keeps its present visibility.
    if (ActWeaponType == AttackType::Melee) {
        WeaponVisuals::Show(hud->AmmoBarObject, false);
    } else if (pm->HeldRangeWeapon() != nullptr) {
        pm->UpdateAmmoContainers();
        pm->UpdateAmmoBar();
        WeaponVisuals::Show(hud->AmmoBarObject, true);
    }
}

void PlayerController::DashEntry()
{
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return;
    // The stamina must exceed the cost, not just equal it: with a cost of 20, a stamina of 20 is
    // refused and 21 is enough. CanDash stays false from a dash's start until its cooldown ends.
    if (CanDash && DashStamina < pm->ActPlayerStamina()) {
        pm->ReduceStamina(DashStamina);
        states_.Set(PlayerStateId::Dash);
    }
}

void PlayerController::SetSpeedFactor(float factor)
{
    // Computed from the base speed each time, so factors replace one another instead of
    // multiplying up: with a base of 5, a factor of 0.8 gives 4, and a later 1.0 gives 5 again.
    if (PlayerManager* pm = PlayerManager::current()) pm->ActMovementSpeed = pm->BaseMovementSpeed * factor;
}

void PlayerController::ShowBlur(const uv::TemplateRef& blur)
{
    if (!blur) return;
    uv::SpawnOptions options;
    // The effect hangs on the sprite's object when there is one, otherwise on the controller's
    // own.
    options.parent = PlayerSprite != nullptr ? &PlayerSprite->GetObject() : &GetObject();
    uv::Object* effect = uv::Spawn(blur, options);
    effect->SetActive(true);
    Blur = effect;
}

// Does nothing to the world when no effect is held. With clear false the handle is left as it was.
void PlayerController::DestroyBlur(bool clear)
{
    if (uv::Object* effect = Blur.Get()) GetObject().GetWorld().Destroy(effect);
    if (clear) Blur = nullptr;
}

void PlayerController::SetAttackWindow(bool open)
{
    if (auto* area = _playerAttacking->AttackArea.Get()) area->SetColliderEnabled(open);
}

void PlayerController::SetMiningWindow(bool open)
{
    if (auto* area = _playerMining->PickaxeArea.Get()) area->SetColliderEnabled(open);
}

// Both windows are closed whatever tool is in hand, so a caller need not know which swing was cut
// short.
void PlayerController::CloseHitWindows()
{
    SetAttackWindow(false);
    SetMiningWindow(false);
}
