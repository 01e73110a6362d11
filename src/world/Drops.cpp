/*
 * Turns a drop table into results and the results into objects. GetItems lists the guaranteed
 * entries first and then makes the weighted rolls; SpawnItems takes such a list, so drawing and
 * spawning can happen at different times. Counts are drawn in GetItems and travel in _stack until
 * the spawned item receives them.
 */
#include "world/Drops.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "player/PlayerManager.h"
#include "world/ItemObject.h"

UV_REGISTER_ASSET(Drops);

// With a range of 1 to 3, draws from 1.5 to 2.5 become 2, so 1 and 3 each cover half as wide a
// span.
int32_t Drop::RollAmount() const
{
    if (!hasAmount) return 0;
    // std::nearbyint rounds halves to the even neighbour under the default rounding mode.
    return static_cast<int32_t>(std::nearbyint(uv::Random::Range(amountRange.x, amountRange.y)));
}

std::vector<ItemDropObject> Drops::GetItems() const
{
    std::vector<ItemDropObject> result;
    int32_t rolls = itemsToDrop;
    if (!ignoreLuck) {
        // r is at least 0.01, so a LuckChance of 0.01 or less never adds rolls; without a player
        // there is no bonus either.
        const float r = uv::Random::Range(0.01f, 1.0f);
        const PlayerManager* player = PlayerManager::current();
        if (player != nullptr && r < player->LuckChance) rolls += player->Luck;
    }

    float total = 1;
    for (const Drop& d : DropsList) {
        if (d.isGaranted) result.push_back({d.itemToDrop, d.RollAmount()});
        else total += d.ChanceToDrop;
    }
    // Guaranteed results are returned even when there are no rolls to make.
    if (rolls <= 0) return result;

    for (int32_t i = 0; i < rolls; ++i) {
        // Weights 3 and 1 give a total of 5: x = 2 picks the first entry, 3.5 the second and 4.2
        // neither, which leaves the roll empty.
        const float x = uv::Random::Range(0.0f, total);
        float running = 0;
        for (const Drop& d : DropsList) {
            if (d.isGaranted) continue;
            running += d.ChanceToDrop;
            if (x < running) {
                result.push_back({d.itemToDrop, d.RollAmount()});
                break;
            }
        }
    }
    return result;
}

std::string Drops::Describe(const ItemDropObject& drop)
{
    if (!drop._object) return "no item dropped";
    const uv::Json& root = drop._object.tmpl->root;
    auto name = root.find("name");
    const std::string label = name != root.end() && name->is_string() ? name->get<std::string>() : drop._object.tmpl->path;
    return label + " has " + std::to_string(drop._stack);
}

void Drops::TestDrop() const
{
    for (const ItemDropObject& drop : GetItems()) uv::log::Info(Describe(drop));
}

std::vector<uv::Object*> Drops::SpawnItems(const std::vector<ItemDropObject>& items, uv::Vec2 position,
                                           uv::SceneId scene, bool logEntries)
{
    std::vector<uv::Object*> spawned;
    for (const ItemDropObject& drop : items) {
        if (logEntries) uv::log::Info(Describe(drop));
        if (!drop._object) continue;
        uv::SpawnOptions options;
        options.position = position;
        options.rotation = 0.0f;
        options.scene = scene;
        uv::Object* o = nullptr;
        try {
            o = uv::Spawn(drop._object, options);
        } catch (const uv::ContentError& e) {
            // One broken template must not take the rest of the loot with it.
            uv::log::Error(std::string("Drops: cannot spawn a drop: ") + e.what());
            continue;
        }
        // A spawned object without an ItemObject is still returned, just without units.
        if (auto* item = o->GetComponent<ItemObject>()) item->PrevStack = drop._stack;
        spawned.push_back(o);
    }
    return spawned;
}
