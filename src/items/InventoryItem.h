#pragma once
// The content of one inventory slot: an item record and how many units of it lie there. Entries
// are shared: a slot array element and the screen slot that shows it point to the same entry.
//
// A slot is empty when its array element is missing or its entry holds no item; both forms occur
// and every reader accepts both (`IsEmptySlot`).
#include <cstdint>
#include <memory>
#include <vector>

#include "items/Item.h"
#include "platform/content/resources.h"

class InventoryItem {
public:
    /// The record in the slot; none means the slot is empty.
    uv::AssetRef<Item> item;
    /// Units in the slot.
    int32_t stack = 0;
    /// Position of the slot in its array (the screens keep it up to date).
    int32_t index = 0;
    /// Set while the pointer presses or hovers the slot during a drag.
    bool isSelected = false;

    /// An empty entry: no item, stack 0.
    InventoryItem() = default;
    /// One unit of `i` (stack 0 when `i` is none).
    InventoryItem(uv::AssetRef<Item> i, int32_t ind);
    /// `count` units of `i` (stack 0 when `i` is none).
    InventoryItem(uv::AssetRef<Item> i, int32_t ind, int32_t count);

    // None of these checks bounds: a stack may go to 0, below 0 or above MaxStack; callers decide.
    void AddStack() { stack += 1; }
    void AddStack(int32_t i) { stack += i; }
    void RemoveStack() { stack -= 1; }
    /// Takes `i` units away, with a log line before and after.
    void RemoveStack(int32_t i);
    /// Fills the slot to the item's MaxStack (no item: unchanged).
    void FillStack();
    void MinStack() { stack = 1; }
    void SetStack(int32_t i) { stack = i; }
};

/// A slot array: general, safe, weapon or pickaxe slots, a store's or a storage's slots.
using InventorySlots = std::vector<std::shared_ptr<InventoryItem>>;

/// True when the element is missing or holds no item.
inline bool IsEmptySlot(const std::shared_ptr<InventoryItem>& entry)
{
    return entry == nullptr || !entry->item;
}
