// The storage's moves between its grid, the junk slot and the player's slots, and its stacking
// rule. See the top of StorageController.h for the rules.
#include <algorithm>
#include <memory>
#include <string>

#include "items/InventoryManager.h"
#include "platform/core/log.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "storageui/StorageController.h"

namespace {

const char* KindName(SlotType kind)
{
    switch (kind) {
    case SlotType::General: return "general";
    case SlotType::Weapon: return "weapon";
    case SlotType::Pickaxe: return "pickaxe";
    case SlotType::Safe: return "safe";
    case SlotType::Storage: return "storage";
    case SlotType::Junk: return "junk";
    default: return "other";
    }
}

std::string Where(StorageController::Place at)
{
    return std::string(KindName(at.kind)) + " slot " + std::to_string(at.index);
}

void Refuse(StorageController::Place from, StorageController::Place to, const std::string& why)
{
    uv::log::Info("StorageController: " + Where(from) + " to " + Where(to) + " refused: " + why);
}

bool IsTool(SlotType kind)
{
    return kind == SlotType::Weapon || kind == SlotType::Pickaxe;
}

}  // namespace

// Returns how many units found no slot, so 0 means everything was stored. Needs storage_ to point
// at a slot list.
int32_t StorageController::AddItem(const uv::AssetRef<Item>& item, int32_t i)
{
    return CheckInventory(*storage_, item, i);
}

// Fills the unlocked slots in two passes: stacks of the same item are topped up first, and only
// what remains opens empty slots. With MaxStack 10, adding 15 units to a storage holding a stack
// of 7 puts 3 on that stack, 10 in the first empty slot and 2 in the next. The return value is
// what did not fit.
int32_t StorageController::CheckInventory(InventorySlots& inventory, const uv::AssetRef<Item>& item, int32_t s)
{
    if (!item) return 0;
    // Zero or a negative count means one unit.
    int32_t left = s <= 0 ? 1 : s;
    // At least 1, so that each empty slot used below takes a unit even when MaxStack is 0.
    const int32_t most = std::max(item->MaxStack, 1);
    // A negative UnlockedSlots is raised to 0 before the cast; as a size_t it would turn into a
    // huge number and open every slot.
    const auto open = std::min(static_cast<size_t>(std::max(UnlockedSlots, 0)), inventory.size());
    for (size_t i = 0; i < open && left > 0; ++i) {
        auto& entry = inventory[i];
        // Items match by address, not by name. Full stacks are skipped here, which keeps moved
        // above zero.
        if (IsEmptySlot(entry) || entry->item.get() != item.get() || entry->stack >= most) continue;
        const int32_t moved = std::min(left, most - entry->stack);
        entry->AddStack(moved);
        left -= moved;
    }
    for (size_t i = 0; i < open && left > 0; ++i) {
        if (!IsEmptySlot(inventory[i])) continue;
        const int32_t moved = std::min(left, most);
        inventory[i] = std::make_shared<InventoryItem>(item, static_cast<int32_t>(i), moved);
        left -= moved;
    }
    if (left > 0) uv::log::Warn("StorageController: the storage is full; " + std::to_string(left) + " units of '" + item->Name + "' found no slot");
    return left;
}

// Gives the address of the entry inside its own list, so that Move can replace or clear it in
// place. The address holds only while that list is not resized. Null means there is no such slot,
// or no InventoryManager for the player's kinds.
std::shared_ptr<InventoryItem>* StorageController::Element(Place at)
{
    if (at.kind == SlotType::Junk) return at.index == 0 ? &junk_ : nullptr;
    InventorySlots* model = nullptr;
    InventoryManager* manager = InventoryManager::current();
    switch (at.kind) {
    case SlotType::Storage: model = storage_; break;
    case SlotType::General: model = manager != nullptr ? &manager->inventory : nullptr; break;
    case SlotType::Safe: model = manager != nullptr ? &manager->SafeInventory : nullptr; break;
    case SlotType::Weapon: model = manager != nullptr ? &manager->WeaponInventory : nullptr; break;
    case SlotType::Pickaxe: model = manager != nullptr ? &manager->PickaxeSlot : nullptr; break;
    default: break;
    }
    if (model == nullptr || at.index < 0 || static_cast<size_t>(at.index) >= model->size()) return nullptr;
    return &(*model)[static_cast<size_t>(at.index)];
}

// Indices count from 0: with UnlockedSlots at 20, storage slots 0 to 19 are open and 20 is the
// first locked one. Safe slots follow ActiveSafeSlots in the same way and count as locked without
// an InventoryManager.
bool StorageController::Locked(Place at) const
{
    if (at.kind == SlotType::Storage) return at.index >= UnlockedSlots;
    if (at.kind == SlotType::Safe) {
        const InventoryManager* manager = InventoryManager::current();
        return manager == nullptr || at.index >= manager->ActiveSafeSlots;
    }
    return false;
}

bool StorageController::Takes(SlotType kind, const Item& item)
{
    if (kind == SlotType::Weapon) return item.itemType == ItemType::Weapon;
    if (kind == SlotType::Pickaxe) return item.itemType == ItemType::Pickaxe;
    return true;
}

// Makes all its checks before the first change, so a refused move leaves both slots as they were.
// Then one of three things happens: a merge into the same item, a whole stack changing places, or
// a part split off into an empty slot. A merge may move fewer than n units and still returns true.
bool StorageController::Move(Place from, Place to, int32_t n)
{
    std::shared_ptr<InventoryItem>* a = Element(from);
    std::shared_ptr<InventoryItem>* b = Element(to);
    if (a == nullptr || b == nullptr) {
        Refuse(from, to, "no such slot");
        return false;
    }
    // Without this a slot dropped on itself would count as the same item and be merged with
    // itself.
    if (a == b) {
        Refuse(from, to, "the same slot");
        return false;
    }
    if (IsEmptySlot(*a)) {
        Refuse(from, to, "nothing to move");
        return false;
    }
    if (Locked(from) || Locked(to)) {
        Refuse(from, to, "the slot is locked");
        return false;
    }
    InventoryItem& source = **a;
    const bool targetEmpty = IsEmptySlot(*b);
    const bool sameItem = !targetEmpty && (*b)->item.get() == source.item.get();
    // In a swap the target's item travels back, so the source slot must accept it too: a weapon
    // cannot change places with a general item that would land in the weapon slot.
    if (!Takes(to.kind, *source.item) || (!targetEmpty && !sameItem && !Takes(from.kind, *(*b)->item))) {
        Refuse(from, to, "the slot does not take this kind of item");
        return false;
    }
    if (n < 1 || n > source.stack) {
        Refuse(from, to, std::to_string(n) + " units asked of a stack of " + std::to_string(source.stack));
        return false;
    }
    const bool whole = n == source.stack;
    if (!whole && (IsTool(from.kind) || IsTool(to.kind))) {
        Refuse(from, to, "a weapon or pickaxe slot takes whole stacks only");
        return false;
    }
    if (sameItem) {
        InventoryItem& target = **b;
        // Limited by the room left: with MaxStack 10, a target of 7 and n of 5, 3 units move and
        // the other 2 stay in the source.
        const int32_t moved = std::min(n, std::max(target.item->MaxStack, 1) - target.stack);
        if (moved <= 0) {
            Refuse(from, to, "the stack there is full");
            return false;
        }
        target.AddStack(moved);
        source.SetStack(source.stack - moved);
        // Clearing the entry may destroy what source refers to, so source must not be used after
        // this.
        if (source.stack <= 0) *a = nullptr;
    } else if (whole) {
        // Onto the junk slot the junk's old content is what gets thrown away.
        std::shared_ptr<InventoryItem> moving = *a;
        *a = to.kind == SlotType::Junk || targetEmpty ? nullptr : *b;
        *b = moving;
    } else if (targetEmpty) {
        // The split-off part becomes an entry of its own that shares the item, so the two stacks
        // change independently from here on.
        source.SetStack(source.stack - n);
        *b = std::make_shared<InventoryItem>(source.item, to.index, n);
    } else {
        // Part of a stack cannot swap: the rest still fills the source slot, leaving no place for
        // the other item.
        Refuse(from, to, "another item lies there");
        return false;
    }
    // Each entry's index must match the slot it lies in, because OnEndDrag works out the places of
    // the next move from it.
    if (*a) (*a)->index = from.index;
    if (*b) (*b)->index = to.index;
    // An emptied junk slot gets a blank entry instead of staying null.
    if (from.kind == SlotType::Junk && !*a) junk_ = std::make_shared<InventoryItem>();
    if (to.kind == SlotType::Junk && !*b) junk_ = std::make_shared<InventoryItem>();
    // Comes last because it looks through the slots as they are after the move.
    RefreshHand(from, to);
    return true;
}

// Does nothing unless the move touched a weapon or pickaxe slot, and nothing without a player or
// an InventoryManager.
void StorageController::RefreshHand(Place from, Place to)
{
    PlayerManager* pm = PlayerManager::current();
    PlayerController* pc = pm != nullptr ? pm->PC : nullptr;
    const InventoryManager* manager = InventoryManager::current();
    if (pc == nullptr || manager == nullptr) return;
    // Looks for the item in any slot of the list, so a weapon moved from one weapon slot to
    // another stays in hand.
    auto holds = [](const InventorySlots& slots, const Item* item) {
        return std::any_of(slots.begin(), slots.end(), [&](const auto& e) { return !IsEmptySlot(e) && e->item.get() == item; });
    };
    if (from.kind == SlotType::Weapon || to.kind == SlotType::Weapon) {
        // A weapon in hand that left the weapon slots is put away; the first weapon left comes up.
        const Weapon* held = pc->_playerAttacking->ActWeapon();
        if (held != nullptr && !holds(manager->WeaponInventory, held)) pc->ChangePlayerWeapon(uv::AssetRef<Weapon>{});
        pc->UpdateActWeapon();
    }
    if (from.kind == SlotType::Pickaxe || to.kind == SlotType::Pickaxe) {
        const Pickaxe* held = pc->_playerMining->ActPickaxe();
        if (held != nullptr && !holds(manager->PickaxeSlot, held)) pc->ChangePlayerWeapon(AttackType::Pickaxe);
        pc->UpdatePickaxe();
    }
}

void StorageController::OnEndDrag()
{
    InventoryUIController* screen = playerInventory.Get();
    if (screen == nullptr) {
        uv::log::Warn("StorageController: no drag screen (playerInventory); nothing moved");
        return;
    }
    InventorySlot* source = screen->FirstItem();
    InventorySlot* target = screen->SecondItem();
    // A drag released over no selected target, or begun on an empty slot, only closes.
    if (source == nullptr || target == nullptr || !target->ActItem()->isSelected || !source->HasItem()) {
        screen->CloseDrag(false);
        return;
    }
    // The junk is a single slot, and Element knows it only as index 0, whatever index its entry
    // carries.
    const Place from{source->slotType, source->slotType == SlotType::Junk ? 0 : source->ActItem()->index};
    const Place to{target->slotType, target->slotType == SlotType::Junk ? 0 : target->ActItem()->index};
    // A whole stack unless the amount selector chose a part of this very stack.
    const int32_t n = source->ActItem() == ActItem() && StackSwap > 0 ? StackSwap : source->ActItem()->stack;
    const bool moved = Move(from, to, n);
    screen->CloseDrag(moved);
    UpdateAllSlots();
    // The source stays the chosen slot after a split or swap; once a move has emptied it, the
    // choice follows the stack to the target.
    SetStorageItem(IsEmptySlot(source->ActItem()) ? target->ActItem() : source->ActItem());
}
