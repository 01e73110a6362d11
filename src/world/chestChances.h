#pragma once
// One chest a chest spawner may place, with its weight.
#include "platform/content/fields.h"
#include "platform/content/resources.h"

struct chestChances {
    /// The chest's template; an entry without one places nothing when picked.
    uv::TemplateRef Chest;
    float chance = 0;

    template <class V>
    void fields(V& v)
    {
        v("Chest", Chest);
        v("chance", chance);
    }
};
