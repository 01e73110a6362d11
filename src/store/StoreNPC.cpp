/*
 * Answers two lookups on the shopkeeper's record: the tax rate of a level and whether a kind of
 * item is taken.
 */
#include "store/StoreNPC.h"

#include <algorithm>

UV_REGISTER_ASSET(StoreNPC);

float StoreNPC::TaxFor(int32_t level) const
{
    if (TaxValues.empty()) return 0;
    const auto last = static_cast<int32_t>(TaxValues.size()) - 1;
    // With three rates, level 5 reads entry 2 and level -1 reads entry 0.
    return TaxValues[static_cast<size_t>(std::clamp(level, 0, last))];
}

bool StoreNPC::Buys(ItemType kind) const
{
    return std::find(ItemsToSell.begin(), ItemsToSell.end(), kind) != ItemsToSell.end();
}
