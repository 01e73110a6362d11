#pragma once
// A consumable (potions and the like) with the stat changes it stands for and how long they last.
#include <vector>

#include "items/Item.h"

class Consumable : public Item {
public:
    /// The stat changes of the consumable, as authored. Used from the bag (PlayerManager::
    /// UseConsumable): a PlayerHealth "suma" heals that many hearts at once, the others last
    /// Duration.
    std::vector<StatsModifier> Effect;
    /// Game seconds the lasting changes stay; 0 keeps them until the player leaves the scene.
    float Duration = 30;

    template <class V>
    void fields(V& v)
    {
        Item::fields(v);
        v("Effect", Effect);
        v("Duration", Duration);
    }
};
