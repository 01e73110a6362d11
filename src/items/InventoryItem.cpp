/*
 * Builds slot entries and changes their unit counts in place.
 */
#include "items/InventoryItem.h"

#include <string>
#include <utility>

#include "platform/core/log.h"

InventoryItem::InventoryItem(uv::AssetRef<Item> i, int32_t ind) : InventoryItem(std::move(i), ind, 1) {}

// item is declared before stack and so initialised first; stack must test the member, since the
// parameter i is already moved from.
InventoryItem::InventoryItem(uv::AssetRef<Item> i, int32_t ind, int32_t count)
    : item(std::move(i)), stack(item ? count : 0), index(ind)
{
}

void InventoryItem::RemoveStack(int32_t i)
{
    uv::log::Info("remove stack " + std::to_string(i));
    stack -= i;
    uv::log::Info(std::to_string(stack));
}

void InventoryItem::FillStack()
{
    if (item) stack = item->MaxStack;
}
