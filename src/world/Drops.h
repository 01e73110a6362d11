#pragma once
// A drop table: what an enemy or a chest leaves behind. Guaranteed entries always drop; then
// `itemsToDrop` weighted rolls (more when the player's luck triggers) each pick one other entry or
// nothing.
//
// A roll draws x in [0, total], where total = 1 + the chances of all non-guaranteed entries, and
// picks the first entry whose running sum of chances exceeds x. So entry k drops with probability
// ChanceToDrop(k) / total per roll and the roll drops nothing with probability 1 / total: the
// extra 1 is the table's own "nothing" share.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/object.h"
#include "world/Drop.h"
#include "world/ItemDropObject.h"

class Drops : public uv::Asset {
public:
    /// Authoring labels; nothing in the game reads them.
    std::string Name;
    std::string Description;
    /// Number of weighted rolls.
    int32_t itemsToDrop = 0;
    /// Sum of the non-guaranteed chances as the authors last saw it; the rolls compute their own.
    float totalChances = 0;
    std::vector<Drop> DropsList;
    /// The player's luck never adds rolls to this table.
    bool ignoreLuck = false;

    template <class V>
    void fields(V& v)
    {
        v("Name", Name);
        v("Description", Description);
        v("itemsToDrop", itemsToDrop);
        v("totalChances", totalChances);
        v("DropsList", DropsList);
        v("ignoreLuck", ignoreLuck);
    }

    /// One use of the table: the guaranteed entries in list order, then one result per roll that
    /// picked an entry.
    std::vector<ItemDropObject> GetItems() const;
    /// Authoring aid: runs GetItems and logs each result ("<template> has <count>", or
    /// "no item dropped" for an entry without a template).
    void TestDrop() const;

    /// Spawns the results that have a template, in order, at `position` with no rotation, in
    /// `scene` (-1: the active scene), and gives each spawned item its units (`PrevStack`). With
    /// `logEntries` every result is logged first, as TestDrop does. Returns the spawned objects.
    static std::vector<uv::Object*> SpawnItems(const std::vector<ItemDropObject>& items, uv::Vec2 position,
                                               uv::SceneId scene = -1, bool logEntries = false);
    /// The log line of one result.
    static std::string Describe(const ItemDropObject& drop);
};
