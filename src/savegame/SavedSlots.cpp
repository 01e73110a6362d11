/*
 * Turns slot arrays into lists of catalogue ids and stacks for the save, and puts such lists back.
 * Position ties the two together: entry i belongs to slot i, so empty slots are written too.
 * Saving and loading both fill a null slot pointer in the caller's own array before using it.
 */
#include "savegame/SavedSlots.h"

#include <algorithm>
#include <memory>

namespace SavedSlots {

int32_t SavedId(const ItemDataBase* catalogue, const InventoryItem& slot, const std::string& where)
{
    // Tested before the catalogue, so an empty slot gives 0 without a log line even when there is
    // no catalogue.
    if (!slot.item) return 0;
    if (catalogue == nullptr) {
        uv::log::Error("SaveGameManager: no item catalogue to give " + where + " an id; saved as 0");
        return 0;
    }
    const int32_t id = catalogue->GetId(slot.item);
    if (id >= 0) return id;
    const std::string name = slot.item->assetPath.empty() ? slot.item->Name : slot.item->assetPath;
    uv::log::Error("SaveGameManager: " + where + " holds '" + name + "', which the item catalogue lacks; saved as 0");
    return 0;
}

std::vector<ItemInfo> SaveSlots(InventorySlots& slots, const ItemDataBase* catalogue, const char* name)
{
    std::vector<ItemInfo> out;
    out.reserve(slots.size());
    size_t held = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == nullptr) slots[i] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{}, static_cast<int32_t>(i));
        const InventoryItem& slot = *slots[i];
        if (slot.item) ++held;
        out.push_back({SavedId(catalogue, slot, std::string(name) + "[" + std::to_string(i) + "]"), slot.stack});
    }
    uv::log::Info(std::string(name) + ": " + std::to_string(slots.size()) + " slots, " + std::to_string(held) +
                  " holding an item");
    return out;
}

void LoadSlots(InventorySlots& slots, const std::vector<ItemInfo>& saved, const ItemDataBase& catalogue,
               const char* name)
{
    // The shorter length bounds the loop: with 12 saved entries and 10 slots, entries 0 to 9 are
    // applied and 2 are reported below. With fewer entries than slots, the remaining slots keep
    // what they held.
    const size_t count = std::min(saved.size(), slots.size());
    for (size_t i = 0; i < count; ++i) {
        if (slots[i] == nullptr) slots[i] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{}, static_cast<int32_t>(i));
        InventoryItem& slot = *slots[i];
        const ItemInfo& info = saved[i];
        slot.item = catalogue.GetItem(info.ItemId);
        slot.stack = info.ItemStack;
        // Id 0 stands for an empty slot, so only a nonzero id without an item is an error. The
        // stack was already copied and must be cleared, or the empty slot would keep a count.
        if (info.ItemId != 0 && !slot.item) {
            uv::log::Error(std::string("SaveGameManager: ") + name + "[" + std::to_string(i) + "] holds the unknown item id " +
                           std::to_string(info.ItemId) + "; the slot is left empty");
            slot.stack = 0;
        }
    }
    if (saved.size() > slots.size()) {
        uv::log::Error(std::string("SaveGameManager: the saved ") + name + " lists " + std::to_string(saved.size()) +
                       " slots for " + std::to_string(slots.size()) + "; the last " +
                       std::to_string(saved.size() - slots.size()) + " are skipped");
    }
}

int32_t SlotCount(int32_t saved, size_t slots, const char* name)
{
    const auto most = static_cast<int32_t>(slots);
    if (saved >= 0 && saved <= most) return saved;
    // With 5 slots, a saved 7 becomes 5 and a saved -1 becomes 0.
    const int32_t kept = std::clamp(saved, 0, most);
    uv::log::Error(std::string("SaveGameManager: the saved ") + name + " " + std::to_string(saved) + " is outside 0.." +
                   std::to_string(most) + "; " + std::to_string(kept) + " is used");
    return kept;
}

}  // namespace SavedSlots
