#pragma once
// Ore dropped by rocks, carried back to the base and sold.
#include "items/Item.h"

class OreItem : public Item {
public:
    OreType oreType = OreType::Lowrone;

    template <class V>
    void fields(V& v)
    {
        Item::fields(v);
        v("oreType", oreType);
    }
};
