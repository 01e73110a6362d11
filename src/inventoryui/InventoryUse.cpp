// Using a consumable from the bag: one unit leaves its slot (the slot empties with the last one),
// the hearts and the panel are drawn again; a use the player refuses says why on the panel.
#include <memory>
#include <string>

#include "inventoryui/InventoryUIController.h"
#include "items/Consumable.h"
#include "localization/Text.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/PlayerManager.h"

namespace {

// True when at least one effect adds to health: a modifier of another stat, or one that changes
// health in another way, does not count.
bool Heals(const Consumable& consumable)
{
    for (const StatsModifier& m : consumable.Effect) {
        if (m.StatToModify == PlayerStats::PlayerHealth && m.ChangeType == StatsModifier::TypeModify::suma) return true;
    }
    return false;
}

}  // namespace

// Works on the described entry, not the focused slot; when no general or safe slot holds that
// entry, nothing is used.
void InventoryUIController::UseActiveItem()
{
    if (InventorySlot* slot = DescribedSlot()) UseSlot(slot);
}

// Matches by pointer, not by item, so with two stacks of the same consumable the one described is
// found. Weapon and pickaxe slots are not searched.
InventorySlot* InventoryUIController::DescribedSlot() const
{
    if (IsEmptySlot(actEntry_)) return nullptr;
    for (SlotType kind : {SlotType::General, SlotType::Safe}) {
        for (InventorySlot* slot : Slots(kind)) {
            if (slot->ActItem() == actEntry_) return slot;
        }
    }
    return nullptr;
}

bool InventoryUIController::UseSlot(InventorySlot* slot)
{
    if (slot == nullptr || !slot->HasItem() || isDrag_) return false;
    // This copy keeps the entry alive after the slot is given a new one below.
    const std::shared_ptr<InventoryItem> entry = slot->ActItem();
    const auto* consumable = dynamic_cast<const Consumable*>(entry->item.get());
    if (consumable == nullptr) return false;  // only consumables are used from the bag
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return false;
    if (!pm->UseConsumable(*consumable)) {
        // Both conditions are needed: a healing item refused at 4 of 6 health gets the general
        // message, at 6 of 6 the full-health one.
        const bool full = Heals(*consumable) && pm->ActPlayerHealth() >= pm->MaxPlayerHealth;
        ShowUseMessage(full ? "bag.health_full" : "bag.would_do_nothing");
        return false;
    }

    entry->RemoveStack();
    const int32_t index = entry->index;
    if (entry->stack <= 0) {
        // The model and the screen slot are both emptied, or the next BindSlots would bring the
        // used-up entry back.
        Store(*slot, index, nullptr);
        slot->SetActItem(std::make_shared<InventoryItem>(uv::AssetRef<Item>{}, index));
        slot->UpdateSlot(index);
    } else {
        slot->UpdateSlot();
    }
    ShowUseMessage("");
    SetHealth(pm->ActPlayerHealth(), pm->MaxPlayerHealth);
    // After the last unit this passes the slot's new empty entry, which hides the panel.
    SetActiveItem(slot->ActItem());
    return true;
}

void InventoryUIController::ShowUseMessage(const std::string& key)
{
    uv::Label* line = UseMessage.Get();
    if (line == nullptr) return;
    line->SetText(key.empty() ? std::string() : Corvanel::Localization::Text(key));
    useMessageKey_ = key;
    // Update clears the line once game time reaches this: shown at 10 s with 2 seconds to stay, it
    // goes at 12. With -1 no clearing is pending.
    useMessageUntil_ = key.empty() ? -1 : GetObject().GetWorld().time().time + UseMessageSeconds;
}
