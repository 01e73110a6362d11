#pragma once
// A consumable (potions and the like) with the stat changes it stands for.
#include <vector>

#include "items/Item.h"

class Consumable : public Item {
public:
    /// The stat changes of the consumable, as authored; shown, not applied by the item itself.
    std::vector<StatsModifier> Effect;

    template <class V>
    void fields(V& v)
    {
        Item::fields(v);
        v("Effect", Effect);
    }
};
