#pragma once
// Coins lying in the mine: picking them up fills one of the two purses.
#include <cstdint>

#include "items/Item.h"

class Coins : public Item {
public:
    /// Gold or galactic (paid) coins.
    CurrencyType coinType = CurrencyType::gold;
    /// Coins added when picked up.
    int32_t amount = 0;

    template <class V>
    void fields(V& v)
    {
        Item::fields(v);
        v("coinType", coinType);
        v("amount", amount);
    }
};
