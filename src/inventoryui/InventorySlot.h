#pragma once
// One slot widget of an inventory screen: the icon, the count and the rarity colour of the entry it
// shows. It is a selectable, so the keyboard and gamepad focus moves over the slots (Submit picks
// the item up and puts it down), and it hands the pointer's press, drag, hover and release to its
// screen through the slot-array owner (`controller`).
#include <cstdint>
#include <memory>
#include <vector>

#include "items/InventoryController.h"
#include "items/InventoryItem.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "vocabulary/GameVocabulary.h"

class InventoryUIController;

class InventorySlot : public uv::Selectable, public uv::DragHandler {
public:
    /// The slot-array owner of the screen (an InventoryPlayer on the bag's canvas).
    uv::Ref<InventoryController> controller;
    /// The item's icon; hidden while the slot is empty.
    uv::Ref<uv::Image> Sprite;
    /// Tinted by the item's rarity.
    uv::Ref<uv::Image> RarityFrame;
    /// Colours of RarityFrame by ItemRarity; the last one is the empty slot's.
    std::vector<uv::Color> Rarities;
    /// The units in the slot; hidden for items that never stack.
    uv::Ref<uv::Label> StackText;
    /// The kinds of item the slot takes.
    std::vector<ItemType> AllowedTypes;
    SlotType slotType = SlotType::General;
    /// A slot that always reports `index` (the drop slot).
    bool forceIndex = false;
    int32_t index = 0;
    /// The slot takes part in drags (as a source when it holds an item, as a target always).
    bool CanDrag = true;

    template <class V>
    void fields(V& v)
    {
        selectableFields(v);
        v("controller", controller);
        v("Sprite", Sprite);
        v("RarityFrame", RarityFrame);
        v("Rarities", Rarities);
        v("StackText", StackText);
        v("AllowedTypes", AllowedTypes);
        v("slotType", slotType);
        v("forceIndex", forceIndex);
        v("index", index);
        v("CanDrag", CanDrag);
    }

    /// The entry shown; never none (an empty slot shows an empty entry).
    const std::shared_ptr<InventoryItem>& ActItem() const { return actItem_; }
    /// Shows another entry (none stands for a new empty one); call UpdateSlot to redraw.
    void SetActItem(std::shared_ptr<InventoryItem> entry);
    bool HasItem() const { return !IsEmptySlot(actItem_); }
    /// True when the slot takes items of `kind`.
    bool Allows(ItemType kind) const;

    /// Gives the entry index `i` (or the forced index), unmarks it and redraws.
    void UpdateSlot(int32_t i);
    /// Redraws the slot from its entry.
    void UpdateSlot();
    /// Shows or hides the icon (the count shows only with it, and only for items that stack).
    void ActiveIcon(bool show);

    void OnPointerDown(uv::PointerEvent& event) override;
    void OnPointerUp(uv::PointerEvent& event) override;
    void OnPointerEnter(uv::PointerEvent& event) override;
    void OnPointerExit(uv::PointerEvent& event) override;
    void OnDrag(uv::PointerEvent& event) override;
    /// Submit picks up the slot's item, or puts the item carried down here.
    void OnSubmit() override;

protected:
    void Awake() override;

private:
    InventoryUIController* Screen() const;
    std::shared_ptr<InventoryItem> actItem_ = std::make_shared<InventoryItem>();
};
