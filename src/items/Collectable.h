#pragma once
// A curiosity found in the mine, kept or sold; it adds nothing to an item.
#include "items/Item.h"

class Collectable : public Item {
public:
    template <class V>
    void fields(V& v)
    {
        Item::fields(v);
    }
};
