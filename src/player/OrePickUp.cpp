/*
 * Adds the units of each looted ore item to a running total, then hands the new total, the item's
 * sprite and the units to the HUD on the same object. Start shows the total before that.
 */
#include "player/OrePickUp.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "player/PlayerHud.h"

UV_REGISTER_COMPONENT(OrePickUp);

void OrePickUp::OnEnable()
{
    if (!io) {
        uv::log::Error("OrePickUp on '" + GetObject().Name() + "': no loot observer (io); ore is not counted");
        return;
    }
    // The lambda holds a raw this, so OnDisable has to remove it through listener_.
    listener_ = io->OnItemLoot.Add([this](uv::AssetRef<Item> item, int32_t count) { PickedUp(item, count); });
}

void OrePickUp::OnDisable()
{
    if (io && listener_) io->OnItemLoot.Remove(listener_);
}

void OrePickUp::Start()
{
    // The counter starts at 0 on the HUD, before the first pick-up.
    if (auto* hud = GetComponent<PlayerHud>()) {
        if (auto* label = hud->OreCountText.Get()) label->SetText(std::to_string(oreThisRun_));
    }
}

void OrePickUp::PickedUp(const uv::AssetRef<Item>& item, int32_t count)
{
    if (!item || item->itemType != ItemType::Ore) return;
    // Counts below 1 are raised to 1: a total of 5 becomes 6 for a count of 0, and 8 for a count
    // of 3.
    const int32_t units = std::max(count, 1);
    oreThisRun_ += units;
    if (auto* hud = GetComponent<PlayerHud>()) hud->ShowOre(oreThisRun_, item->inventorySprite, units);
}
