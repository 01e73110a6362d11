/*
 * Polls the current player's purse each frame and rewrites a label only when its number differs
 * from the last one shown.
 */
#include "player/HudCoins.h"

#include <string>

#include "platform/content/registry.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(HudCoins);

namespace {
void Show(uv::Label* label, int32_t value, int64_t& shown)
{
    // The shown values start at -1, so a purse of 0 is still written the first time.
    if (label == nullptr || shown == value) return;
    label->SetText(std::to_string(value));
    shown = value;
}
}  // namespace

void HudCoins::Update()
{
    const PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return;
    Show(GoldText.Get(), pm->GoldCoins, shownGold_);
    Show(GalacticText.Get(), pm->GalacticsCoins, shownGalactic_);
}
