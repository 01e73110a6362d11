// The bag's drags: starting one, following the pointer or the focus, and what the end of a drag does
// to the two slots and the model arrays behind them.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "inventoryui/InventoryUIController.h"
#include "items/InventoryManager.h"
#include "items/Weapon.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

namespace {

PlayerController* Player()
{
    PlayerManager* pm = PlayerManager::current();
    return pm != nullptr ? pm->PC : nullptr;
}

uv::AssetRef<Weapon> AsWeapon(const std::shared_ptr<InventoryItem>& entry)
{
    if (IsEmptySlot(entry)) return {};
    return {std::dynamic_pointer_cast<Weapon>(entry->item.asset)};
}

}  // namespace

// isDrag_ tells two steps apart: the first call picks the source, later ones replace the target. A
// null or empty slot starts no drag. Entering the source again makes it its own target, which
// OnEndDrag refuses.
void InventoryUIController::SetItemSlot(InventorySlot* slot)
{
    if (!isDrag_) {
        if (slot == nullptr || !slot->HasItem()) return;
        first_ = slot;
        second_ = nullptr;
        isDrag_ = true;
        if (UIDragItem* drag = DragItem.Get()) {
            uv::Vec2 at;
            if (auto* rect = slot->GetObject().GetComponent<uv::RectTransform>()) {
                if (auto pos = rect->ScreenPosition()) at = *pos;
            }
            drag->Show(slot->ActItem()->item->inventorySprite, at);
        }
        // Only the icon goes. The entry stays in the slot during the drag, so GiveUp has just the
        // icon to restore.
        slot->ActiveIcon(false);
        return;
    }
    second_ = slot;
}

void InventoryUIController::ClearTarget(const InventorySlot* slot)
{
    // A late exit from one slot must not wipe the target already set by entering the next.
    if (second_.Get() == slot) second_ = nullptr;
}

void InventoryUIController::DragTo(uv::Vec2 screen)
{
    if (!isDrag_) return;
    focusDrag_ = false;
    if (UIDragItem* drag = DragItem.Get()) drag->pointerPosition = screen;
}

void InventoryUIController::SubmitSlot(InventorySlot* slot)
{
    if (slot == nullptr) return;
    if (!isDrag_) {
        SetActiveItem(slot->ActItem());
        if (InventoryController* owner = slot->controller.Get()) owner->ItemChosen(slot->ActItem());
        if (!slot->CanDrag) return;
        SetItemSlot(slot);
        focusDrag_ = isDrag_;
        return;
    }
    // Put down where the focus is: that slot is the target, as if the pointer were over it.
    if (!slot->CanDrag) {
        GiveUp();
        return;
    }
    // The mark and the target are set here by hand, as OnPointerEnter does for the pointer,
    // because ItemsValid refuses an unmarked target.
    slot->ActItem()->isSelected = true;
    second_ = slot;
    // The slot's own owner ends the drag: on the storage screen that is the storage.
    if (InventoryController* owner = slot->controller ? slot->controller.Get() : Controller.Get()) {
        owner->OnEndDrag();
    } else {
        OnEndDrag();
    }
    // The slot is asked for its entry again because a swap leaves another one here than was marked
    // above. After a merge or a refusal the marked entry is still in place and loses its mark
    // here.
    slot->ActItem()->isSelected = false;
}

void InventoryUIController::CancelDrag()
{
    if (isDrag_) GiveUp();
}

// Has to pass before SlotAllowItems, TargetLocked or a move helper runs, since those dereference
// first_ and second_ without a test of their own.
bool InventoryUIController::ItemsValid() const
{
    const InventorySlot* source = first_.Get();
    const InventorySlot* target = second_.Get();
    return isDrag_ && source != nullptr && source->HasItem() && target != nullptr && target->ActItem()->isSelected;
}

// Dropping on a filled slot sends its item back to the source, so both directions must fit: a
// weapon dragged onto a filled general slot is refused if the weapon slot does not allow the other
// item.
bool InventoryUIController::SlotAllowItems() const
{
    const InventorySlot& source = *first_.Get();
    const InventorySlot& target = *second_.Get();
    if (!target.Allows(source.ActItem()->item->itemType)) return false;
    return !target.HasItem() || source.Allows(target.ActItem()->item->itemType);
}

// Safe slots open from index 0 upwards: with ActiveSafeSlots at 2, slots 0 and 1 take a drop and
// slot 2 is locked. Without a manager the count is 0, which locks them from index 0 on.
bool InventoryUIController::TargetLocked() const
{
    const InventorySlot& target = *second_.Get();
    if (target.slotType != SlotType::Safe) return false;
    const InventoryManager* manager = InventoryManager::current();
    const int32_t open = manager != nullptr ? manager->ActiveSafeSlots : 0;
    return target.ActItem()->index >= open;
}

void InventoryUIController::GiveUp()
{
    if (InventorySlot* source = first_.Get(); source != nullptr && source->HasItem()) source->ActiveIcon(true);
    FinishDrag();
}

// Clears second_, so work on the two slots has to be done before this call. first_ keeps the last
// target, or null, until the next drag replaces it.
void InventoryUIController::FinishDrag()
{
    first_ = second_.Get();
    second_ = nullptr;
    isDrag_ = false;
    focusDrag_ = false;
    if (UIDragItem* drag = DragItem.Get()) drag->Hide();
}

void InventoryUIController::OnEndDrag()
{
    OnDragFinish.Invoke();
    if (!ItemsValid() || first_.Get() == second_.Get() || !SlotAllowItems() || TargetLocked()) {
        GiveUp();
        return;
    }
    InventorySlot& source = *first_.Get();
    InventorySlot& target = *second_.Get();
    // The drop slot holds nothing: a weapon or pickaxe dropped there leaves the hand and the bag.
    if (target.slotType == SlotType::Drop) {
        const SlotType from = source.slotType;
        if (from == SlotType::Weapon) EquipAfterWeaponMove();
        if (from == SlotType::Pickaxe) UnequipPickaxeIfMoved();
        const bool dropped = DropIntoWorld();
        if (!dropped) {
            GiveUp();
        } else {
            FinishDrag();
        }
        if (PlayerController* pc = Player(); pc != nullptr && from == SlotType::Weapon) pc->UpdateActWeapon();
        if (PlayerController* pc = Player(); pc != nullptr && from == SlotType::Pickaxe) pc->UpdatePickaxe();
        return;
    }
    if (target.slotType == SlotType::SellFull || target.slotType == SlotType::Storage || target.slotType == SlotType::Junk) {
        uv::log::Warn("InventoryUIController: the bag has no store or storage to hand this stack to; nothing moved");
        GiveUp();
        return;
    }
    // The hand comes first: EquipAfterWeaponMove must see the entries before SwapItems exchanges
    // them and before FinishDrag clears second_. Moves that touch a weapon or pickaxe slot swap
    // even when both hold the same item; they never reach the merge below.
    if (source.slotType == SlotType::Weapon || target.slotType == SlotType::Weapon) {
        EquipAfterWeaponMove();
        SwapItems();
        FinishDrag();
        if (PlayerController* pc = Player()) pc->UpdateActWeapon();
        return;
    }
    if (source.slotType == SlotType::Pickaxe || target.slotType == SlotType::Pickaxe) {
        UnequipPickaxeIfMoved();
        SwapItems();
        FinishDrag();
        if (PlayerController* pc = Player()) pc->UpdatePickaxe();
        return;
    }
    if (target.HasItem() && target.ActItem()->item.get() == source.ActItem()->item.get()) {
        MergeItems();
    } else {
        SwapItems();
    }
    FinishDrag();
}

// Acts only when the tool in hand is one of the two entries. If A is held and dragged onto B, B
// comes into the hand; if B is held, A does. An empty target offers no other weapon, so the change
// is requested by A's WeaponType.
void InventoryUIController::EquipAfterWeaponMove()
{
    PlayerController* pc = Player();
    if (pc == nullptr) return;
    const Weapon* inHand = pc->GetActTool();
    const auto& a = first_.Get()->ActItem();
    const auto& b = second_.Get()->ActItem();
    const bool holdsA = inHand != nullptr && inHand == a->item.get();
    const bool holdsB = inHand != nullptr && !IsEmptySlot(b) && inHand == b->item.get();
    if (!holdsA && !holdsB) return;
    if (IsEmptySlot(b)) {
        if (uv::AssetRef<Weapon> weapon = AsWeapon(a)) pc->ChangePlayerWeapon(weapon->WeaponType);
        return;
    }
    // The other weapon of the two comes into the hand.
    pc->ChangePlayerWeapon(AsWeapon(holdsA ? b : a));
}

// Runs before the swap or the drop: once the pickaxe has been dropped, first_ no longer shows it
// and the comparison with the tool in hand would miss it.
void InventoryUIController::UnequipPickaxeIfMoved()
{
    PlayerController* pc = Player();
    if (pc == nullptr) return;
    const Weapon* inHand = pc->GetActTool();
    const auto& a = first_.Get()->ActItem();
    const auto& b = second_.Get()->ActItem();
    if (inHand != nullptr && (inHand == a->item.get() || (!IsEmptySlot(b) && inHand == b->item.get())))
        pc->ChangePlayerWeapon(AttackType::Pickaxe);
}

// Returns a pointer into the live array, so writing through it changes the inventory itself. Null
// means that the owner is absent or that the kind, such as Drop, has no array here.
InventorySlots* InventoryUIController::Model(SlotType kind) const
{
    InventoryManager* manager = InventoryManager::current();
    switch (kind) {
    case SlotType::General: {
        InventoryController* owner = Controller.Get();
        Iinventory* inventory = owner != nullptr ? owner->ThisInventory() : nullptr;
        return inventory != nullptr ? &inventory->Inventory() : nullptr;
    }
    case SlotType::Safe: return manager != nullptr ? &manager->SafeInventory : nullptr;
    case SlotType::Weapon: return manager != nullptr ? &manager->WeaponInventory : nullptr;
    case SlotType::Pickaxe: return manager != nullptr ? &manager->PickaxeSlot : nullptr;
    default: return nullptr;
    }
}

// The slot's kind picks the array and `i` the element, so index 2 of a general and of a safe slot
// are different places. A failed store is only logged; the callers still redraw the slot.
void InventoryUIController::Store(const InventorySlot& slot, int32_t i, std::shared_ptr<InventoryItem> entry) const
{
    InventorySlots* model = Model(slot.slotType);
    if (model == nullptr || i < 0 || static_cast<size_t>(i) >= model->size()) {
        uv::log::Error("InventoryUIController: slot " + std::to_string(i) + " of '" + slot.GetObject().Name() +
                       "' has no model element; the screen and the inventory now differ");
        return;
    }
    (*model)[static_cast<size_t>(i)] = std::move(entry);
}

void InventoryUIController::SwapItems()
{
    InventorySlot& source = *first_.Get();
    InventorySlot& target = *second_.Get();
    // Indices and entries are copied before anything changes, because UpdateSlot rewrites the
    // index and ActItem() returns a reference to the slot's own pointer. With source 3 and target
    // 7, entry A ends with index 7 and entry B with index 3.
    const int32_t a = source.ActItem()->index;
    const int32_t b = target.ActItem()->index;
    std::shared_ptr<InventoryItem> entryA = source.ActItem();
    std::shared_ptr<InventoryItem> entryB = target.ActItem();
    // An empty target entry goes into the model as an empty element, as the slots were bound.
    Store(source, a, IsEmptySlot(entryB) ? nullptr : entryB);
    source.SetActItem(entryB);
    source.UpdateSlot(a);
    Store(target, b, entryA);
    target.SetActItem(entryA);
    target.UpdateSlot(b);
}

void InventoryUIController::MergeItems()
{
    InventorySlot& source = *first_.Get();
    InventorySlot& target = *second_.Get();
    // With a MaxStack of 10, dragging 7 onto 6 makes 13: the target gets 10 and the source keeps
    // 3. Dragging 4 onto 6 makes exactly 10 and empties the source. A MaxStack below 1 counts as
    // 1.
    const int32_t total = source.ActItem()->stack + target.ActItem()->stack;
    const int32_t most = std::max(target.ActItem()->item->MaxStack, 1);
    if (total > most) {
        target.ActItem()->SetStack(most);
        source.ActItem()->SetStack(total - most);
        // No Store is needed, as both entries stay in their slots. Redrawing the source also
        // brings back its hidden icon.
        target.UpdateSlot();
        source.UpdateSlot();
        return;
    }
    target.ActItem()->SetStack(total);
    target.UpdateSlot();
    // Every unit went over: the source is empty, whatever kind of slot it is.
    const int32_t a = source.ActItem()->index;
    Store(source, a, nullptr);
    // The new empty entry carries index `a`, because a later move reads ActItem()->index to find
    // this slot's model element.
    source.SetActItem(std::make_shared<InventoryItem>(uv::AssetRef<Item>{}, a));
    source.UpdateSlot(a);
}

// The item enters the world before it leaves the bag, so a non-zero result from PutIntoWorld keeps
// the slot and its model element as they were. A stack below 1 goes out as one unit.
bool InventoryUIController::DropIntoWorld()
{
    InventorySlot& source = *first_.Get();
    InventoryManager* manager = InventoryManager::current();
    if (manager == nullptr) {
        uv::log::Warn("InventoryUIController: no inventory manager to put the item into the world; nothing moved");
        return false;
    }
    const std::shared_ptr<InventoryItem> entry = source.ActItem();
    // The whole stack goes, whatever the kind: the world item carries every unit.
    if (manager->PutIntoWorld(entry->item, std::max(entry->stack, 1)) != 0) return false;
    const int32_t a = entry->index;
    Store(source, a, nullptr);
    source.SetActItem(std::make_shared<InventoryItem>(uv::AssetRef<Item>{}, a));
    source.UpdateSlot(a);
    return true;
}
