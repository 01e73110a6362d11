#pragma once
// One saved inventory slot: the item's catalogue id (0 for an empty slot) and its stack.
#include <cstdint>

struct ItemInfo {
    int32_t ItemId = 0;
    int32_t ItemStack = 0;

    template <class V>
    void fields(V& v)
    {
        v("ItemId", ItemId);
        v("ItemStack", ItemStack);
    }
};
