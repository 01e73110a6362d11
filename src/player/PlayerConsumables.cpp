// Using a consumable from the bag: healing at once, the other stat changes for a while.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "items/Consumable.h"
#include "platform/core/routine.h"
#include "player/PlayerManager.h"

namespace {

bool IsHeal(const StatsModifier& m)
{
    return m.StatToModify == PlayerStats::PlayerHealth && m.ChangeType == StatsModifier::TypeModify::suma;
}

}  // namespace

// Takes the lasting changes of one use out again after `seconds` of game time. Owned by the player
// manager, so a player that goes away takes its changes with it.
struct ConsumableEffects {
    static uv::Routine RemoveAfter(PlayerManager& pm, int use, std::vector<StatsModifier> changes, float seconds)
    {
        co_await uv::WaitForSeconds{seconds};
        pm.UpdatePlayerStats(changes, false);
        auto& in = pm.consumablesIn_;
        in.erase(std::remove_if(in.begin(), in.end(), [use](const auto& u) { return u.first == use; }), in.end());
        pm.ActPlayerStamina(pm.ActPlayerStamina());  // a lower maximum takes what is above it
        pm.UpdateHealthBar();
        pm.UpdateStaminaBar();
    }
};

bool PlayerManager::UseConsumable(const Consumable& consumable)
{
    if (IsDeath) return false;
    int healPoints = 0;
    std::vector<StatsModifier> lasting;
    for (const StatsModifier& m : consumable.Effect) {
        if (IsHeal(m)) {
            healPoints += 2 * static_cast<int>(std::trunc(m.value));
        } else if (m.StatToModify != PlayerStats::none) {
            lasting.push_back(m);
        }
    }
    const bool heals = healPoints > 0 && _playerHealth < MaxPlayerHealth;
    if (!heals && lasting.empty()) return false;

    if (heals) Heal(healPoints);
    if (!lasting.empty()) {
        UpdatePlayerStats(lasting, true);
        ActPlayerStamina(_playerStamina);
        UpdateHealthBar();
        UpdateStaminaBar();
        const int use = nextConsumableUse_++;
        consumablesIn_.emplace_back(use, lasting);
        if (consumable.Duration > 0) StartRoutine(ConsumableEffects::RemoveAfter(*this, use, std::move(lasting), consumable.Duration));
    }
    return true;
}
