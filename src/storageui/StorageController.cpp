/*
 * Keeps the storage screen's widgets in step with one slot array, reached through storage_.
 * OnEnable points it at the holder's array, or at own_ when there is no holder, then locks the
 * slots past UnlockedSlots and redraws. Later edits change the array first and redraw afterwards.
 * The chosen entry and the amount in StackSwap are set together by SetStorageItem, and the two
 * step methods then change the amount alone. Sorting and closing first cancel a drag, so that no
 * carried stack is left over from the earlier layout.
 */
#include "storageui/StorageController.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "items/InventoryManager.h"
#include "items/PlayerStorageManager.h"
#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progress/GameSaving.h"

UV_REGISTER_COMPONENT(StorageController);

void StorageController::operations(uv::Operations<StorageController>& ops)
{
    ops.Add("Open", &StorageController::Open);
    ops.Add("Close", &StorageController::Close);
    ops.Add("Cancel", &StorageController::Cancel);
    ops.Add("SortInventory", &StorageController::SortInventory);
    ops.Add("CleanJunk", &StorageController::CleanJunk);
    ops.Add("AddStackSwap", &StorageController::AddStackSwap);
    ops.Add("RestStackSwap", &StorageController::RestStackSwap);
}

StorageController::StorageController()
{
    // storage_ points at own_ from construction, so the fallback has its full slot count even
    // before OnEnable runs.
    own_.resize(PlayerStorageManager::kStorageSlots);
}

void StorageController::Inventory(InventorySlots slots)
{
    // A shorter list is padded with null entries, a longer one keeps its length. The move then
    // replaces the contents of the array behind storage_, so once the holder is connected this
    // overwrites the holder's slots.
    slots.resize(std::max(slots.size(), PlayerStorageManager::kStorageSlots));
    *storage_ = std::move(slots);
}

void StorageController::OnEnable()
{
    // The holder's own array: every change reaches it (and the save) at once.
    if (PlayerStorageManager* holder = PlayerStorageManager::current()) {
        storage_ = &holder->PlayerStorageInventory;
        UnlockedSlots = holder->UnlockedSlots;
    } else {
        uv::log::Warn("StorageController: no storage holder; the screen shows a storage of its own that is not saved");
        storage_ = &own_;
    }
    // Growing comes before the clamp, which takes its upper bound from the array size: with 100
    // slots, an UnlockedSlots of 120 becomes 100 and a negative one becomes 0.
    if (storage_->size() < PlayerStorageManager::kStorageSlots) storage_->resize(PlayerStorageManager::kStorageSlots);
    UnlockedSlots = std::clamp(UnlockedSlots, 0, static_cast<int32_t>(storage_->size()));
    for (size_t i = 0; i < StorageSlots.size(); ++i) {
        // With UnlockedSlots at 12, indices 0 to 11 are open and 12 onward are locked.
        if (InventorySlot* slot = StorageSlots[i].Get()) LockSlot(*slot, static_cast<int32_t>(i) >= UnlockedSlots);
    }
    UpdateAllSlots();
    SetStorageItem(actItem_);
    if (!languageListener_) {
        // The listener captures a Ref instead of this and resolves it at each call, so it does
        // nothing once the controller no longer exists.
        uv::Ref<StorageController> self(this);
        languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
            if (StorageController* storage = self.Get()) storage->ShowItemTexts();
        });
    }
}

void StorageController::OnDisable()
{
    Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_);
}


void StorageController::LockSlot(InventorySlot& slot, bool locked)
{
    slot.CanDrag = !locked;
    // A locked slot takes no keyboard or gamepad focus; a pointer press on it still shows the
    // locked notice. Its colour is the locked one, not dimmed further.
    slot.interactable = !locked;
    slot.colors.disabled = slot.colors.normal;
    if (uv::Graphic* background = slot.GetObject().GetComponent<uv::Image>()) {
        background->color = locked ? StorageSlotClose : StorageSlotOpen;
    }
}

void StorageController::UpdateSlots()
{
    const InventorySlots& model = *storage_;
    for (size_t i = 0; i < StorageSlots.size(); ++i) {
        InventorySlot* slot = StorageSlots[i].Get();
        if (slot == nullptr) continue;
        const auto index = static_cast<int32_t>(i);
        if (i < model.size() && !IsEmptySlot(model[i])) {
            slot->SetActItem(model[i]);
        } else {
            // The placeholder is made with this slot's index, because SetStorageItem reads the
            // index of an empty entry to decide on the locked notice. It goes to the widget only;
            // the array keeps its null or empty entry.
            slot->SetActItem(std::make_shared<InventoryItem>(uv::AssetRef<Item>{}, index));
        }
        slot->UpdateSlot(index);
    }
    if (InventorySlot* junk = JunkSlot.Get()) {
        junk->SetActItem(junk_);
        junk->UpdateSlot(0);
    }
}

bool StorageController::isInventoryFull()
{
    // Counts occupied slots, not free room: with 12 unlocked and 12 occupied this is true even if
    // a stack could still take units. With none unlocked it is true as well.
    return UsedSlotsCount() >= UnlockedSlots;
}

int32_t StorageController::UsedSlotsCount() const
{
    int32_t used = 0;
    // A negative count is raised to 0 before the cast, since as size_t it would wrap to a huge
    // number; the min keeps the loop inside the array.
    const auto open = std::min(static_cast<size_t>(std::max(UnlockedSlots, 0)), storage_->size());
    for (size_t i = 0; i < open; ++i) used += IsEmptySlot((*storage_)[i]) ? 0 : 1;
    return used;
}

void StorageController::UpdateSlotsTexts()
{
    if (uv::Label* used = UsedSlotsText.Get()) used->SetText(std::to_string(UsedSlotsCount()));
    if (uv::Label* open = UnlockedSlotsText.Get()) open->SetText(std::to_string(UnlockedSlots));
}

void StorageController::UpdateAllSlots()
{
    UpdateSlots();
    if (InventoryUIController* side = playerInventory.Get()) {
        side->Refresh();
        // Locked safe slots take no focus either, as the storage's own.
        const InventoryManager* manager = InventoryManager::current();
        // Without an inventory manager the count is 0, so every safe slot is barred from the
        // focus.
        const int32_t open = manager != nullptr ? manager->ActiveSafeSlots : 0;
        const std::vector<InventorySlot*> safe = side->Slots(SlotType::Safe);
        for (size_t i = 0; i < safe.size(); ++i) {
            safe[i]->interactable = static_cast<int32_t>(i) < open;
            safe[i]->colors.disabled = safe[i]->colors.normal;
        }
    }
    UpdateSlotsTexts();
}

// Only a drag of the junk slot's stack is cancelled; a stack carried from elsewhere stays in hand.
void StorageController::CleanJunk()
{
    // The junk's own stack carried away: the hand gives it back before it goes.
    if (InventoryUIController* side = playerInventory.Get(); side != nullptr && side->IsDrag() && side->FirstItem() == JunkSlot.Get()) {
        side->CancelDrag();
    }
    junk_ = std::make_shared<InventoryItem>();
    if (InventorySlot* junk = JunkSlot.Get()) {
        junk->SetActItem(junk_);
        junk->UpdateSlot(0);
    }
}

void StorageController::SetStorageItem(const std::shared_ptr<InventoryItem>& entry)
{
    const bool hasItem = !IsEmptySlot(entry);
    if (hasItem) {
        // The comparison must precede the assignment to actItem_. A new entry of 30 units starts
        // the amount at 30; choosing it again after stepping down to 10 keeps 10, unless the stack
        // has shrunk to 6, when the next check lowers it to 6.
        if (entry != actItem_) StackSwap = entry->stack;
        actItem_ = entry;
        if (StackSwap > entry->stack || StackSwap <= 0) StackSwap = entry->stack;
        if (uv::Label* count = MaxStack.Get()) count->SetText(std::to_string(entry->stack));
        const ItemType kind = entry->item->itemType;
        if (uv::Object* selector = StackSeleccion.Get()) selector->SetActive(kind != ItemType::Weapon && kind != ItemType::Pickaxe);
    } else {
        // A null entry is replaced by an empty one, so actItem_ can be dereferenced later.
        actItem_ = entry ? entry : std::make_shared<InventoryItem>();
        StackSwap = 0;
    }
    // Tests the entry passed in, not actItem_: null names no slot and shows no notice. With 12
    // unlocked, an empty entry of index 12 shows it and one of index 11 does not.
    if (uv::Object* locked = LockedPanel.Get()) locked->SetActive(!hasItem && entry && entry->index >= UnlockedSlots);
    if (uv::Object* info = InfoPanel.Get()) info->SetActive(hasItem);
    ShowItemTexts();
    if (uv::Label* amount = ActText.Get()) amount->SetText(std::to_string(StackSwap));
}

void StorageController::ShowItemTexts()
{
    // With nothing chosen the labels keep their old words, while SetStorageItem has switched
    // InfoPanel off.
    if (IsEmptySlot(actItem_)) return;
    if (uv::Label* name = ItemName.Get()) name->SetText(Corvanel::Localization::Text(actItem_->item->Name));
    if (uv::Label* line = ItemInfo.Get())
        line->SetText(InventoryUIController::Summary(*actItem_->item, actItem_->stack));
}

void StorageController::AddStackSwap()
{
    const int32_t count = IsEmptySlot(actItem_) ? 0 : actItem_->stack;
    if (count <= 0) return;
    // Wraps past the full count: with a stack of 5, the amount goes 4, 5, 1.
    StackSwap = StackSwap < count ? StackSwap + 1 : 1;
    if (uv::Label* amount = ActText.Get()) amount->SetText(std::to_string(StackSwap));
}

void StorageController::RestStackSwap()
{
    const int32_t count = IsEmptySlot(actItem_) ? 0 : actItem_->stack;
    if (count <= 0) return;
    // Wraps the other way: with a stack of 5, the amount goes 2, 1, 5.
    StackSwap = StackSwap > 1 ? StackSwap - 1 : count;
    if (uv::Label* amount = ActText.Get()) amount->SetText(std::to_string(StackSwap));
}

void StorageController::SortInventory()
{
    // Kinds in the order the sorted storage shows them; kinds not listed (coins, ammunition and any
    // other) follow, so that no item is left out.
    static constexpr std::array kOrder{ItemType::Weapon, ItemType::Pickaxe, ItemType::Ore, ItemType::Collectable,
                                       ItemType::Key, ItemType::Consumable};
    auto rank = [](ItemType kind) {
        // A kind that is not found gives the end position, 6, which sorts after Consumable at 5.
        const auto* at = std::find(kOrder.begin(), kOrder.end(), kind);
        return static_cast<int>(at - kOrder.begin());
    };
    // A stack carried goes back first: its slot may hold another item once sorted.
    if (InventoryUIController* side = playerInventory.Get()) side->CancelDrag();
    InventorySlots& model = *storage_;
    const auto open = std::min(static_cast<size_t>(std::max(UnlockedSlots, 0)), model.size());
    InventorySlots items;
    for (size_t i = 0; i < open; ++i) {
        if (!IsEmptySlot(model[i])) items.push_back(model[i]);
    }
    // Stability keeps stacks of one kind in their former order, and nothing is merged. Four open
    // slots holding ore A, a weapon, nothing and ore B become weapon, ore A, ore B, null.
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return rank(a->item->itemType) < rank(b->item->itemType); });
    // In place in the holder: slots past the unlocked ones keep what they hold.
    for (size_t i = 0; i < open; ++i) {
        model[i] = i < items.size() ? items[i] : nullptr;
        // The stored index has to follow the new position, because UpdateSlots hands filled
        // entries to the widgets unchanged.
        if (model[i]) model[i]->index = static_cast<int32_t>(i);
    }
    UpdateSlots();
    UpdateSlotsTexts();
}

void StorageController::Open()
{
    // Activating an inactive screen runs OnEnable, which connects the array and redraws before the
    // player enters the store state.
    GetObject().SetActive(true);
    if (PlayerManager* pm = PlayerManager::current()) pm->OpenStore(true);
}

void StorageController::Cancel()
{
    // With a stack in hand, the first cancel only puts it back and leaves the screen open; the
    // next one closes.
    InventoryUIController* side = playerInventory.Get();
    if (side != nullptr && side->IsDrag()) {
        side->CancelDrag();
        return;
    }
    Close();
}

void StorageController::Close()
{
    // The order matters: the carried stack goes back while the screen is still active, and the
    // save comes last so that it records the settled slots.
    if (InventoryUIController* side = playerInventory.Get()) side->CancelDrag();
    GetObject().SetActive(false);
    if (PlayerManager* pm = PlayerManager::current()) pm->LeaveStoreScreen();
    // What was moved is kept at once: the storage, the bag and the tools in hand.
    GameSaving::SaveGame();
}
