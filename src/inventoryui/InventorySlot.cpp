/*
 * Draws one entry in a slot and turns pointer and submit events into calls on the screen that runs
 * the drag. The slot shares its entry with the drag code, which reads the entry's index and
 * isSelected. SetActItem changes the entry only, so UpdateSlot has to follow to set the index and
 * redraw. While a drag runs, entering a slot marks its entry and offers the slot as target,
 * leaving withdraws both, and release ends the drag.
 */
#include "inventoryui/InventorySlot.h"

#include <algorithm>
#include <string>
#include <utility>

#include "inventoryui/InventoryUIController.h"
#include "platform/content/registry.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(InventorySlot);

void InventorySlot::Awake()
{
    uv::Selectable::Awake();
    UpdateSlot();
    if (forceIndex) actItem_->index = index;
}

void InventorySlot::SetActItem(std::shared_ptr<InventoryItem> entry)
{
    // Replacing null with a fresh empty entry keeps actItem_ fit to dereference, which the other
    // methods do without a test.
    actItem_ = entry ? std::move(entry) : std::make_shared<InventoryItem>();
}

bool InventorySlot::Allows(ItemType kind) const
{
    return std::find(AllowedTypes.begin(), AllowedTypes.end(), kind) != AllowedTypes.end();
}

void InventorySlot::UpdateSlot(int32_t i)
{
    actItem_->index = forceIndex ? index : i;
    actItem_->isSelected = false;
    UpdateSlot();
}

void InventorySlot::UpdateSlot()
{
    const Item* item = actItem_->item.get();
    if (uv::Image* icon = Sprite.Get()) {
        if (item != nullptr) icon->sprite = item->inventorySprite;
    }
    // This shows the icon again, so redrawing the source slot in the middle of a drag undoes the
    // hiding.
    ActiveIcon(item != nullptr);
    if (uv::Image* frame = RarityFrame.Get(); frame != nullptr && !Rarities.empty()) {
        // With five colours an empty slot uses index 4, an item of rarity 2 uses index 2, and a
        // rarity of 7 is cut to 4 instead of reading past the end.
        size_t at = Rarities.size() - 1;
        if (item != nullptr) at = std::min(static_cast<size_t>(item->Rarity), Rarities.size() - 1);
        frame->color = Rarities[at];
    }
}

void InventorySlot::ActiveIcon(bool show)
{
    const Item* item = actItem_->item.get();
    if (uv::Image* icon = Sprite.Get()) icon->SetEnabled(show && item != nullptr);
    if (uv::Label* count = StackText.Get()) {
        const bool stacks = show && item != nullptr && item->MaxStack > 1;
        count->SetEnabled(stacks);
        if (stacks) count->SetText(std::to_string(actItem_->stack));
    }
}

InventoryUIController* InventorySlot::Screen() const
{
    InventoryController* owner = controller.Get();
    return owner == nullptr ? nullptr : dynamic_cast<InventoryUIController*>(owner->Screen());
}

void InventorySlot::OnPointerDown(uv::PointerEvent& event)
{
    uv::Selectable::OnPointerDown(event);
    if (InventoryUIController* screen = Screen()) screen->SetActiveItem(actItem_);
    if (InventoryController* owner = controller.Get()) owner->ItemChosen(actItem_);
}

void InventorySlot::OnDrag(uv::PointerEvent& event)
{
    InventoryUIController* screen = Screen();
    if (screen == nullptr) return;
    if (!screen->IsDrag() && CanDrag && HasItem()) {
        actItem_->isSelected = true;
        screen->SetItemSlot(this);
    }
    // Has no effect when no drag began, for example on an empty slot.
    screen->DragTo(event.position);
}

void InventorySlot::OnPointerEnter(uv::PointerEvent& event)
{
    uv::Selectable::OnPointerEnter(event);
    InventoryUIController* screen = Screen();
    if (screen != nullptr && screen->IsDrag() && CanDrag) {
        actItem_->isSelected = true;
        screen->SetItemSlot(this);
    }
}

void InventorySlot::OnPointerExit(uv::PointerEvent& event)
{
    uv::Selectable::OnPointerExit(event);
    actItem_->isSelected = false;
    if (InventoryUIController* screen = Screen()) screen->ClearTarget(this);
}

void InventorySlot::OnPointerUp(uv::PointerEvent& event)
{
    uv::Selectable::OnPointerUp(event);
    InventoryController* owner = controller.Get();
    InventoryUIController* screen = Screen();
    // The drag ends before the mark and the target are cleared, because ItemsValid needs both.
    // Afterwards actItem_ may be a different entry.
    if (owner != nullptr && screen != nullptr && screen->IsDrag()) owner->OnEndDrag();
    actItem_->isSelected = false;
    if (screen != nullptr) screen->ClearTarget(this);
}

void InventorySlot::OnSubmit()
{
    if (InventoryUIController* screen = Screen()) screen->SubmitSlot(this);
}
