#pragma once
// The bag: the screen that shows the player's 17 general, 3 safe, 2 weapon and 1 pickaxe slots,
// the hearts, the gold and galactic coins and a description of the chosen item, and moves items
// between slots by dragging (a pointer, or Submit over the focused slot with keyboard and gamepad).
//
// The end of a drag (OnEndDrag), in order:
//   1. no source item, no target, or the target is not under the pointer: the drag is given up;
//   2. the target is the source itself: given up (a stack never merges with itself);
//   3. the slots do not take each other's kinds: given up;
//   4. a locked safe slot (index not below ActiveSafeSlots) as the target: given up, before any
//      weapon or pickaxe is looked at;
//   5. the drop slot: the whole stack goes into the world, marked as dropped by the player (when
//      the world cannot take it, nothing moves); a tool in hand dropped so is put away first;
//   6. a weapon slot involved: the swap, equipping or unequipping the weapon in hand; the pickaxe
//      slot likewise for the pickaxe;
//   7. the same item in both slots: the target fills up to MaxStack and the source keeps the rest
//      (emptied when nothing is left); otherwise the two entries swap.
// A drag given up changes nothing and shows the item in its slot again.
#include <cstdint>
#include <memory>
#include <vector>

#include "inventoryui/InventorySlot.h"
#include "inventoryui/UIDragItem.h"
#include "items/IInventoryScreen.h"
#include "items/InventoryController.h"
#include "items/InventoryItem.h"
#include "items/ItemEvent.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class InventoryUIController : public uv::Component, public IInventoryScreen {
public:
    /// The slot-array owner whose general slots are shown (the InventoryPlayer on the canvas).
    uv::Ref<InventoryController> Controller;
    /// Raised at the end of every drag.
    uv::EventHook OnDragFinish;
    /// Raised with the entry chosen on a slot (the store picks its current item by it).
    ItemEvent StoreEvent;
    /// The full and the empty heart rows, and one heart of each.
    uv::Ref<uv::RectTransform> HealthParent;
    uv::Ref<uv::RectTransform> EmptyHealthParent;
    uv::TemplateRef HeartPrefab;
    uv::TemplateRef EmptyHeartPrefab;
    /// Canvas units each heart takes in its row (the rows are sized to their hearts, so that the
    /// mask's fill lines up with them).
    float HeartWidth = 26;
    /// Covers the full hearts as far as health reaches.
    uv::Ref<uv::Image> HealthMask;
    std::vector<uv::Ref<InventorySlot>> GeneralSlots;
    std::vector<uv::Ref<InventorySlot>> SafeSlots;
    /// Background colours of an unlocked and of a locked safe slot.
    uv::Color SafeSlotsOpen{0.25f, 0.4f, 0.3f, 1};
    uv::Color SafeSlotsClose{0.15f, 0.15f, 0.15f, 1};
    std::vector<uv::Ref<InventorySlot>> WeaponSlots;
    uv::Ref<InventorySlot> PickaxeSlots;
    /// The description panel and its parts.
    uv::ObjectRef InfoPanel;
    uv::Ref<uv::Image> ItemIcon;
    uv::Ref<uv::Label> ItemName;
    uv::Ref<uv::Label> LongDesc;
    uv::Ref<uv::Label> CoinAmount;
    uv::Ref<uv::Label> GalacticAmount;
    uv::Ref<UIDragItem> DragItem;
    /// The grid inside the store: general slots only.
    bool isStore = false;

    template <class V>
    void fields(V& v)
    {
        v("Controller", Controller);
        v("OnDragFinish", OnDragFinish);
        v("StoreEvent", StoreEvent);
        v("HealthParent", HealthParent);
        v("EmptyHealthParent", EmptyHealthParent);
        v("HeartPrefab", HeartPrefab);
        v("EmptyHeartPrefab", EmptyHeartPrefab);
        v("HeartWidth", HeartWidth);
        v("HealthMask", HealthMask);
        v("GeneralSlots", GeneralSlots);
        v("SafeSlots", SafeSlots);
        v("SafeSlotsOpen", SafeSlotsOpen);
        v("SafeSlotsClose", SafeSlotsClose);
        v("WeaponSlots", WeaponSlots);
        v("PickaxeSlots", PickaxeSlots);
        v("InfoPanel", InfoPanel);
        v("ItemIcon", ItemIcon);
        v("ItemName", ItemName);
        v("LongDesc", LongDesc);
        v("CoinAmount", CoinAmount);
        v("GalacticAmount", GalacticAmount);
        v("DragItem", DragItem);
        v("isStore", isStore);
    }
    static void operations(uv::Operations<InventoryUIController>& ops);

    /// Shows the model again: slots, safe-slot locks, hearts and coins.
    void Refresh();

    // ---- IInventoryScreen ----
    void OnEndDrag() override;
    void BindSlots(SlotType kind, const InventorySlots& model) override;

    // ---- what the slots call ----
    /// With no drag running, starts one from `slot` (when it holds an item); during a drag, makes
    /// `slot` the drop target (none clears it).
    void SetItemSlot(InventorySlot* slot);
    /// Clears the drop target if it is `slot`.
    void ClearTarget(const InventorySlot* slot);
    /// The pointer moved during a drag: the drag icon follows.
    void DragTo(uv::Vec2 screen);
    /// Submit over a focused slot: picks its item up, or puts the carried item down there.
    void SubmitSlot(InventorySlot* slot);
    /// Gives up the drag in progress (Cancel while carrying an item).
    void CancelDrag();
    /// Ends the drag for a slot-array owner that applied the move itself (the storage): a move that
    /// did not happen shows the item in its slot again.
    void CloseDrag(bool moved) { moved ? FinishDrag() : GiveUp(); }
    /// Describes the entry (pointer down); an empty one hides the panel.
    void SetActiveItem(const std::shared_ptr<InventoryItem>& entry);

    /// Hearts: one per two points of maximum health in the full and the empty rows, and the mask
    /// over the full ones at health / maximum.
    void SetHealth(int32_t health, int32_t maxHealth);

    bool IsDrag() const { return isDrag_; }
    InventorySlot* FirstItem() const { return first_.Get(); }
    InventorySlot* SecondItem() const { return second_.Get(); }
    /// The screen slots of a kind (the pickaxe slot as a list of one).
    std::vector<InventorySlot*> Slots(SlotType kind) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool ItemsValid() const;
    bool SlotAllowItems() const;
    bool TargetLocked() const;
    /// Puts the dragged item back in its slot and ends the drag.
    void GiveUp();
    void FinishDrag();
    void SwapItems();
    void MergeItems();
    bool DropIntoWorld();
    bool MovesWeapon() const;
    bool MovesPickaxe() const;
    void EquipAfterWeaponMove();
    void UnequipPickaxeIfMoved();
    /// The model array behind a kind of slot, or none.
    InventorySlots* Model(SlotType kind) const;
    /// Sets element `i` of the array behind `slot` to `entry`.
    void Store(const InventorySlot& slot, int32_t i, std::shared_ptr<InventoryItem> entry) const;
    void ShowCoins();
    void ShowSafeLocks();

    uv::Ref<InventorySlot> first_;
    uv::Ref<InventorySlot> second_;
    bool isDrag_ = false;
    /// The drag runs from the keyboard or gamepad: the icon follows the focus.
    bool focusDrag_ = false;
};
