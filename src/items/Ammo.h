#pragma once
// An ammunition pack: picking it up adds to the player's reserve.
#include <cstdint>

#include "items/Item.h"

class Ammo : public Item {
public:
    /// Rounds added to the reserve when picked up.
    int32_t amount = 0;

    template <class V>
    void fields(V& v)
    {
        Item::fields(v);
        v("amount", amount);
    }
};
