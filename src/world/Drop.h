#pragma once
// One entry of a drop table: what it spawns, whether it always drops, its weight in the table's
// rolls and the count drawn for it.
#include <cstdint>

#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/math.h"

class Drop {
public:
    /// What is spawned; an entry without a template drops nothing.
    uv::TemplateRef itemToDrop;
    /// Drops once on every use of the table and takes no part in the rolls.
    bool isGaranted = false;
    /// Weight of the entry in each roll.
    float ChanceToDrop = 0;
    /// Whether a count is drawn (otherwise the count is 0: one unit).
    bool hasAmount = false;
    /// Minimum and maximum of the count, both included.
    uv::Vec2 amountRange;

    template <class V>
    void fields(V& v)
    {
        v("itemToDrop", itemToDrop);
        v("isGaranted", isGaranted);
        v("ChanceToDrop", ChanceToDrop);
        v("hasAmount", hasAmount);
        v("amountRange", amountRange);
    }

    /// The count of one drop of this entry: drawn from amountRange and rounded to the nearest whole
    /// number (halves to the even one) when the entry has an amount, else 0.
    int32_t RollAmount() const;
};
