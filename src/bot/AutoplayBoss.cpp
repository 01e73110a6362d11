// AutoplayBot in a boss's arena: it walks up until the fight begins, then keeps moving round the
// boss out of the way of its beams, shots and the enemies it brings (BossPilot), shooting when the
// boss is in the gun's reach. Once the boss is beaten it opens the chest, gathers the loot and
// takes the lift back to the base.
#include <optional>

#include "boss/BossController.h"
#include "boss/BossHealthController.h"
#include "bot/AutoplayBot.h"
#include "bot/BotFeet.h"
#include "bot/BossView.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "items/RangeWeapon.h"
#include "world/ChestController.h"

using uv::input::GamepadButton;

namespace {
using bot_feet::kFeet;
using bot_feet::kPathRadius;
/// The gun's reach (a pistol's shot flies 7 units), with a little to spare.
constexpr float kShootReach = 6.5f;
/// Below this many shots the bot goes for the ammunition lying about.
constexpr int kAmmoLow = 24;
/// How close an enemy, and the boss's middle, must be for a sword's swing.
constexpr float kStrikeReach = 1.3f;
constexpr float kBossStrikeReach = 2.4f;
/// Seconds spent near the opened chest while its loot flies to the player.
constexpr double kLootSeconds = 3;
}  // namespace

void AutoplayBot::BossOver(bool won, int health)
{
    if (bossTold_ || bossSince_ < 0) return;
    bossTold_ = true;
    summaryPrinted_ = true;  // the fight's line ends the run's report
    const BossView view = BossView::Look(GetObject().GetWorld());
    const BossHealthController* bhc = view.boss != nullptr ? view.boss->BHC.Get() : nullptr;
    Print(BossLine(won, Now() - bossSince_, health, bhc != nullptr ? bhc->GetActHealth() : 0,
                   bhc != nullptr ? bhc->BaseHealth : 0));
}

void AutoplayBot::BossFight(PlayerManager& pm, uv::Vec2 player, const BossView& view)
{
    uv::World& world = GetObject().GetWorld();
    if (const RangeWeapon* gun = pm.HeldRangeWeapon()) gunAmmo_ = gun->ActLocalAmmo;
    const int ammo = pm.ActGlobalAmmo() + gunAmmo_;
    auto nearest = [&](auto&& points, auto&& wanted, float within) {
        std::optional<uv::Vec2> best;
        for (const auto& p : points) {
            const uv::Vec2 at = wanted(p);
            if ((at - player).Length() < within && (!best || (at - player).Length() < (*best - player).Length())) {
                best = at;
            }
        }
        return best;
    };
    // Ammunition runs short: the packs the boss's enemies left, when there are any.
    std::optional<uv::Vec2> goal;
    if (ammo < kAmmoLow) {
        goal = nearest(
            view.pickups, [](const BossView::Pickup& p) { return p.ammo ? p.at : uv::Vec2{1e6f, 1e6f}; }, 1e5f);
    }
    uv::NavGrid& grid = world.Service<uv::NavGrid>();
    const BossPilot::Walkable walkable = [&](uv::Vec2 from, uv::Vec2 to) {
        return grid.Clear(from + kFeet, to + kFeet, kPathRadius);
    };
    if (ammo > 0) {
        if (GunInHand(pm)) return;
        pad_.Stick(world, bossPilot_.Choose(player, view.threats, walkable, goal ? &*goal : nullptr));
        bool target = (view.threats.boss - player).Length() < kShootReach;
        for (uv::Vec2 add : view.threats.adds) target = target || (add - player).Length() < kShootReach;
        if (target) {
            HoldFire();
        } else {
            pad_.Hold(world, GamepadButton::South, false);
        }
        return;
    }
    // Out of ammunition: the sword, against the enemies the boss brought (their packs fill the gun
    // again), and against the boss itself when there are none.
    if (pm.PC != nullptr && pm.PC->ActWeaponType != AttackType::Melee && Now() >= swapAt_) {
        pad_.Tap(world, GamepadButton::RightShoulder);
        swapAt_ = Now() + 1.5;
        return;
    }
    std::optional<uv::Vec2> strike = nearest(view.threats.adds, [](uv::Vec2 p) { return p; }, 1e5f);
    if (!strike) strike = view.threats.boss;
    if (!goal) goal = strike;
    pad_.Stick(world, bossPilot_.Choose(player, view.threats, walkable, &*goal));
    const float reach = *strike == view.threats.boss ? kBossStrikeReach : kStrikeReach;
    if ((*strike - player).Length() < reach) {
        HoldFire();
    } else {
        pad_.Hold(world, GamepadButton::South, false);
    }
}

bool AutoplayBot::BossStep(PlayerManager& pm, uv::Vec2 player)
{
    uv::World& world = GetObject().GetWorld();
    const BossView view = BossView::Look(world);
    if (view.boss == nullptr) return false;
    if (!view.dead) {
        if (!view.started) {
            // The fight begins once the player walks up towards the boss.
            pad_.Hold(world, GamepadButton::South, false);
            WalkTo(player, view.threats.boss + uv::Vec2{0, -bossPilot_.keepAway});
            return true;
        }
        if (bossSince_ < 0) {
            bossSince_ = Now();
            bossTold_ = false;
        }
        BossFight(pm, player, view);
        return true;
    }
    BossOver(true, pm.ActPlayerHealth());
    pad_.Hold(world, GamepadButton::South, false);
    // The chest first: walk into it and press Use until it opens, then stay by it for the loot.
    if (view.chest != nullptr) {
        if ((view.chestPosition - player).Length() > 0.8f) {
            WalkTo(player, view.chestPosition);
        } else {
            pad_.Stick(world, {});
            if (Now() >= chestUseAt_) {
                pad_.Tap(world, GamepadButton::North);
                chestUseAt_ = Now() + 0.5;
            }
            lootUntil_ = Now() + kLootSeconds;
        }
        return true;
    }
    if (Now() < lootUntil_) {
        pad_.Stick(world, {});
        return true;
    }
    if (!view.liftShown) {
        pad_.Stick(world, {});
        return true;
    }
    UseLift(player, view.liftPosition);
    return true;
}
