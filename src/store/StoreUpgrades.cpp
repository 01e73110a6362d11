// The upgrade page: each upgrade's level is read from what it raises (the bag's safe slots, the
// storage's usable slots, the player's tax level), so a loaded save shows the right next price.
#include <algorithm>
#include <string>

#include "items/InventoryManager.h"
#include "items/PlayerStorageManager.h"
#include "localization/Text.h"
#include "platform/core/log.h"
#include "player/PlayerManager.h"
#include "store/StoreController.h"

using Corvanel::Localization::Format;
using Corvanel::Localization::Text;

namespace {

// The usable storage slots that count as level 0. With a Step of 4, 20 usable slots are level (20
// - 12) / 4 = 2.
constexpr int32_t kFirstStorageSlots = 12;

// The most levels an upgrade can have whatever its price list says.
int32_t Ceiling(const StoreUpgrade& upgrade, const StoreNPC& npc)
{
    switch (upgrade.Kind) {
    // One safe slot is already usable at level 0, so there is one level fewer than there are
    // slots.
    case UpgradeKind::SafeSlot: return static_cast<int32_t>(InventoryManager::kSafeSlots) - 1;
    case UpgradeKind::StorageSlots:
        // Only whole steps count, as the division drops the remainder. A Step below 1 is taken as
        // 1, which also keeps the divisor from being zero.
        return (static_cast<int32_t>(PlayerStorageManager::kStorageSlots) - kFirstStorageSlots) / std::max(upgrade.Step, 1);
    // Level 0 already uses the first rate, so four rates allow three levels; an empty table gives
    // 0, not -1.
    case UpgradeKind::StoreTax: return std::max(static_cast<int32_t>(npc.TaxValues.size()) - 1, 0);
    }
    return 0;
}

}  // namespace

// A missing manager reads as level 0. The result is held at 0 or above, which NextUpgradePrice
// relies on when it uses the level as an index.
int32_t StoreController::UpgradeLevel(const StoreUpgrade& upgrade) const
{
    switch (upgrade.Kind) {
    case UpgradeKind::SafeSlot:
        return InventoryManager::current() ? std::max(InventoryManager::current()->ActiveSafeSlots - 1, 0) : 0;
    case UpgradeKind::StorageSlots:
        return PlayerStorageManager::current()
                   ? std::max(PlayerStorageManager::current()->UnlockedSlots - kFirstStorageSlots, 0) / std::max(upgrade.Step, 1)
                   : 0;
    case UpgradeKind::StoreTax: return PlayerManager::current() ? std::max(PlayerManager::current()->StoreTaxLv, 0) : 0;
    }
    return 0;
}

// The level reached is the index of the next price: with prices 100 and 250, level 0 pays 100,
// level 1 pays 250 and level 2 has none. The price list and the ceiling both limit it, so the
// lower one ends the upgrade.
std::optional<int32_t> StoreController::NextUpgradePrice(const StoreUpgrade& upgrade) const
{
    const int32_t level = UpgradeLevel(upgrade);
    if (!storeNpc || level >= Ceiling(upgrade, *storeNpc) || level >= static_cast<int32_t>(upgrade.Prices.size())) {
        return std::nullopt;
    }
    return upgrade.Prices[static_cast<size_t>(level)];
}

void StoreController::ShowUpgrades()
{
    const size_t count = storeNpc ? storeNpc->Upgrades.size() : 0;
    for (size_t i = 0; i < UpgradeLabels.size(); ++i) {
        uv::Label* line = UpgradeLabels[i].Get();
        if (line == nullptr) continue;
        // The label sits on its row's button: the row goes with it.
        uv::Object* row = line->GetObject().Parent() != nullptr ? line->GetObject().Parent() : &line->GetObject();
        // Done before the skip below, so that rows past the end of the list are hidden.
        row->SetActive(i < count);
        if (i >= count) continue;
        const StoreUpgrade& upgrade = storeNpc->Upgrades[i];
        const std::optional<int32_t> price = NextUpgradePrice(upgrade);
        const std::string next =
            price ? Format(Text(upgrade.Currency == CurrencyType::Paid ? "store.price_galactic" : "store.price_gold"),
                           {std::to_string(*price)})
                  : Text("store.upgrade_complete");
        const std::string level = std::to_string(UpgradeLevel(upgrade));
        line->SetText(Format(Text("store.upgrade_row"), {Text(upgrade.Name), level, next}));
    }
    // This enables the button for any choice, even a complete upgrade. SetUpgradeInfo and Upgrade
    // therefore set it again from the price after calling here; the other order would lose their
    // setting.
    if (uv::Button* buy = UpgradeButton.Get()) buy->SetInteractable(actUpgrade_ >= 0);
}

void StoreController::SetUpgradeInfo(int index)
{
    HideErrors();
    if (!storeNpc || index < 0 || index >= static_cast<int>(storeNpc->Upgrades.size())) {
        // An index outside the list clears the choice, and ShowUpgrades then disables the button.
        actUpgrade_ = -1;
        ShowUpgrades();
        return;
    }
    actUpgrade_ = index;
    const StoreUpgrade& upgrade = storeNpc->Upgrades[static_cast<size_t>(index)];
    const std::optional<int32_t> price = NextUpgradePrice(upgrade);
    // The line is kept and written again when the language changes, so it holds its own copy of
    // the key and looks the text up at each call.
    Say([description = upgrade.Description, complete = !price.has_value()] {
        return complete ? Format(Text("store.upgrade_done"), {Text(description)}) : Text(description);
    });
    ShowUpgrades();
    if (uv::Button* buy = UpgradeButton.Get()) buy->SetInteractable(price.has_value());
}

// The checks run in order: a choice, a price, something to raise, then payment. Each refusal
// returns before anything is raised, and the price is worked out anew from the present level.
bool StoreController::Upgrade()
{
    if (!storeNpc || actUpgrade_ < 0 || actUpgrade_ >= static_cast<int32_t>(storeNpc->Upgrades.size())) return false;
    const StoreUpgrade& upgrade = storeNpc->Upgrades[static_cast<size_t>(actUpgrade_)];
    const std::optional<int32_t> price = NextUpgradePrice(upgrade);
    if (!price) {
        Say([name = upgrade.Name] { return Format(Text("store.upgrade_is_complete"), {Text(name)}); });
        return false;
    }
    // What the upgrade raises must be there before anything is paid.
    InventoryManager* inventory = InventoryManager::current();
    PlayerStorageManager* storage = PlayerStorageManager::current();
    PlayerManager* pm = PlayerManager::current();
    const bool ready = (upgrade.Kind == UpgradeKind::SafeSlot && inventory != nullptr) ||
                       (upgrade.Kind == UpgradeKind::StorageSlots && storage != nullptr) ||
                       (upgrade.Kind == UpgradeKind::StoreTax && pm != nullptr);
    if (!ready) {
        uv::log::Error("StoreController: nothing to raise for the upgrade " + upgrade.Name);
        return false;
    }
    // Pay shows the error line itself when the coins are too few, so no status is written here.
    if (!Pay(upgrade.Currency, *price)) return false;
    switch (upgrade.Kind) {
    case UpgradeKind::SafeSlot: inventory->ActiveSafeSlots += 1; break;
    case UpgradeKind::StorageSlots:
        // The cap matters when the count is off a step boundary: with 40 slots in all and a Step
        // of 4, 37 would become 41 and is held at 40.
        storage->UnlockedSlots = std::min(storage->UnlockedSlots + std::max(upgrade.Step, 1),
                                          static_cast<int32_t>(PlayerStorageManager::kStorageSlots));
        break;
    case UpgradeKind::StoreTax:
        pm->StoreTaxLv += 1;
        // StoreTax is a copy of the rate, so it is read again once the level has risen and before
        // the label is shown.
        StoreTax = storeNpc->TaxFor(pm->StoreTaxLv);
        ShowTax();
        break;
    }
    UpdateTexts();
    // The level is read after the raise, so the line names the level just reached. Level and price
    // are captured as numbers and stay as they were at this purchase when the line is written
    // again.
    Say([line = upgrade.Currency == CurrencyType::Paid ? "store.bought_upgrade_galactic" : "store.bought_upgrade_gold",
         name = upgrade.Name, level = UpgradeLevel(upgrade), paid = *price] {
        return Format(Text(line), {Text(name), std::to_string(level), std::to_string(paid)});
    });
    ShowUpgrades();
    // Buying the last level leaves no next price, so the button goes off although the upgrade is
    // still chosen.
    if (uv::Button* buy = UpgradeButton.Get()) buy->SetInteractable(NextUpgradePrice(upgrade).has_value());
    return true;
}
