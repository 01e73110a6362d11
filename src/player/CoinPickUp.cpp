/*
 * Ties the observer's OnCoinsLoot event to the player's purse: OnEnable adds a listener that
 * forwards to AddCoin, and OnDisable removes it. AddCoin looks up the current PlayerManager on
 * each pick-up instead of keeping a pointer to it.
 */
#include "player/CoinPickUp.h"

#include <string>

#include "platform/core/log.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(CoinPickUp);

void CoinPickUp::OnEnable()
{
    if (!io) {
        uv::log::Error("CoinPickUp on '" + GetObject().Name() + "': no loot observer (io); coins are not credited");
        return;
    }
    listener_ = io->OnCoinsLoot.Add([this](uv::AssetRef<Coins> coins) { AddCoin(coins); });
}

void CoinPickUp::OnDisable()
{
    // The listener captures this component, so it must come off here; without io nothing was added
    // in OnEnable.
    if (io && listener_) io->OnCoinsLoot.Remove(listener_);
}

void CoinPickUp::AddCoin(const uv::AssetRef<Coins>& coins)
{
    if (!coins) return;
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) {
        uv::log::Warn("CoinPickUp: no player to credit " + std::to_string(coins->amount) + " coins to");
        return;
    }
    switch (coins->coinType) {
    case CurrencyType::gold: pm->GoldCoins += coins->amount; return;
    case CurrencyType::Paid: pm->GalacticsCoins += coins->amount; return;
    }
    // Reached only by a currency outside both cases, since each case returns.
    uv::log::Error("CoinPickUp: currency " + std::to_string(static_cast<int>(coins->coinType)) +
                   " is out of range; " + std::to_string(coins->amount) + " coins not credited");
}
