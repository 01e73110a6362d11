#pragma once
// The save file's form of slot arrays and unlock lists: catalogue ids and stacks, and back. An item
// the catalogue lacks is saved as an empty slot; an unknown id, a saved list longer than its slot
// array and a count outside the slots there are are skipped or kept in range, each with a log line.
#include <cstdint>
#include <string>
#include <vector>

#include "items/Iinventory.h"
#include "items/InventoryItem.h"
#include "items/ItemDataBase.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "savegame/ItemInfo.h"

namespace SavedSlots {

/// The catalogue id of a slot's item (0 for none, and for an item the catalogue lacks).
int32_t SavedId(const ItemDataBase* catalogue, const InventoryItem& slot, const std::string& where);
/// Every slot of `slots` as (id, stack), in slot order; a missing slot object becomes an empty one.
std::vector<ItemInfo> SaveSlots(InventorySlots& slots, const ItemDataBase* catalogue, const char* name);
/// Puts saved (id, stack) entries into the first slots of `slots`; entries without a slot are skipped.
void LoadSlots(InventorySlots& slots, const std::vector<ItemInfo>& saved, const ItemDataBase& catalogue,
               const char* name);
/// A saved count of unlocked slots, kept within the slots there are.
int32_t SlotCount(int32_t saved, size_t slots, const char* name);

/// The catalogue ids of unlocked records, in order; records the catalogue lacks are left out.
template <class T>
void SaveUnlocks(const std::vector<uv::AssetRef<T>>& unlocked, const ItemDataBase& catalogue, std::vector<int32_t>& out,
                 const char* name)
{
    for (const auto& record : unlocked) {
        const int32_t id = catalogue.GetId(record);
        if (id > 0) {
            out.push_back(id);
            continue;
        }
        const std::string what = record ? "'" + record->assetPath + "'" : std::string("an empty entry");
        uv::log::Error(std::string("SaveGameManager: ") + name + " holds " + what +
                       ", which the catalogue lacks; not saved");
    }
}

/// Adds the record of every id through `add`; unknown ids are skipped.
template <class T, class Lookup, class Add>
void LoadUnlocks(const std::vector<int32_t>& ids, Lookup lookup, Add add, const char* name)
{
    for (int32_t id : ids) {
        uv::AssetRef<T> record = lookup(id);
        if (!record) {
            uv::log::Error(std::string("SaveGameManager: ") + name + " holds the unknown id " + std::to_string(id) +
                           "; skipped");
            continue;
        }
        add(record);
    }
}

}  // namespace SavedSlots
