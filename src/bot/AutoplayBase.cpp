// AutoplayBot between and around its runs: the main menu, the death screen, the base (the store,
// the bag and the lift) and giving a run up through the pause menu.
#include <cstdio>

#include "bot/AutoplayBot.h"
#include "bot/BagReading.h"
#include "platform/core/world.h"
#include "player/PlayerManager.h"
#include "store/StoreObject.h"
#include "vocabulary/GameVocabulary.h"
#include "world/BiomeManager.h"
#include "world/LiftTrigger.h"

using uv::input::GamepadButton;

namespace {
/// Where the player stands to use the shopkeeper: in front of (below) its counter.
constexpr uv::Vec2 kShopFront{0, -0.9f};
/// Seconds of trying to reach and open the store before the bot goes on to the lift.
constexpr double kStoreSeconds = 25;

StoreObject* Shop(uv::World& world)
{
    const std::vector<StoreObject*> shops = world.FindAll<StoreObject>(true);
    return shops.empty() ? nullptr : shops.front();
}
}  // namespace

void AutoplayBot::MenuStep()
{
    uv::World& world = GetObject().GetWorld();
    pad_.Stick(world, {});
    const std::vector<SeenButton> buttons = MenuPilot::Buttons(world);
    // The panels over the menu first: resume the interrupted run, or say yes to a new game.
    for (const char* wanted : {"Resume", "Yes", "Continue", "New game"}) {
        if (const SeenButton* b = MenuPilot::Find(buttons, wanted)) {
            menu_.Press(world, pad_, *b, Now());
            return;
        }
    }
}

void AutoplayBot::DeadStep()
{
    uv::World& world = GetObject().GetWorld();
    pad_.Stick(world, {});
    pad_.Hold(world, GamepadButton::South, false);
    pad_.Hold(world, GamepadButton::West, false);
    BossOver(false, 0);
    if (!summaryPrinted_) {
        end_ = RunEnd::Died;
        Summary();
    }
    // The death screen comes a few seconds later; its control returns to the base.
    const std::vector<SeenButton> buttons = MenuPilot::Buttons(world);
    if (const SeenButton* back = MenuPilot::Find(buttons, "Return to base")) {
        if (!deathScreenSeen_) Print("the death screen: Return to base");
        deathScreenSeen_ = true;
        menu_.Press(world, pad_, *back, Now());
    }
}

void AutoplayBot::StartRun(PlayerManager& pm)
{
    inMine_ = true;
    ++runs_;
    tally_ = FloorTally{};
    alive_.clear();
    foe_ = nullptr;
    ignored_.clear();
    descended_ = 0;
    summaryPrinted_ = false;
    bossSince_ = -1;
    bossTold_ = false;
    deathScreenSeen_ = false;
    lootUntil_ = -1;
    end_ = RunEnd::TimeUp;
    leaving_ = false;
    leaveReason_ = LeaveReason::Stay;
    freshFloor_ = false;
    runStart_ = Now();
    goldAtRunStart_ = pm.GoldCoins;
    const BiomeManager* biome = BiomeManager::current();
    const int scene = biome != nullptr ? biome->BiomeScene : -1;
    Print(RunStartLine(runs_, scene == static_cast<int>(ScenesIndex::Biome_1)   ? 1
                              : scene == static_cast<int>(ScenesIndex::Biome_2) ? 2
                                                                                : 0));
}

bool AutoplayBot::RunChoices(PlayerManager& pm)
{
    uv::World& world = GetObject().GetWorld();
    if (leaving_) {
        LeaveStep(pm);
        return true;
    }
    if (bag_.Busy()) {
        if (bag_.Step(world, pad_, menu_, pm, Now())) {
            if (!bag_.Line().empty()) Print(bag_.Line());
            if (!bag_.Done()) drinkWorks_ = false;  // Use in the bag did nothing with the potion
        }
        return true;
    }
    RunSnapshot run;
    run.health = pm.ActPlayerHealth();
    run.maxHealth = pm.MaxPlayerHealth;
    run.potions = drinkWorks_ ? BagReading::Potions() : 0;
    run.floorsThisRun = descended_;
    run.oreValue = BagReading::OreValue(tax_);
    run.gold = pm.GoldCoins;
    run.goalPrice = goalPrice_;
    run.bagFull = BagReading::GeneralFull();
    run.newFloor = freshFloor_;
    freshFloor_ = false;
    RunRules rules;
    rules.lowHealth = lowHealth;
    rules.healBelow = healBelow;
    rules.floorsPerRun = floorsPerRun;
    const LeaveReason reason = ShouldLeave(rules, run);
    if (reason != LeaveReason::Stay) {
        leaveReason_ = reason;
        end_ = RunEnd::GaveUp;
        Summary();
        leaving_ = true;
        pad_.Release(world);
        return true;
    }
    if (ShouldHeal(rules, run)) {
        bag_.Begin(BagPilot::Job::Drink, nullptr, Now(), run.health);
        return true;
    }
    return false;
}

void AutoplayBot::LeaveStep(PlayerManager& pm)
{
    uv::World& world = GetObject().GetWorld();
    pad_.Stick(world, {});
    pad_.Hold(world, GamepadButton::South, false);
    pad_.Hold(world, GamepadButton::West, false);
    if (!pm.isPause) {
        // The pause menu opens on Select; a second press would close it again, so wait for it.
        if (Now() >= pauseAt_) {
            pad_.Tap(world, GamepadButton::Select);
            pauseAt_ = Now() + 0.5;
        }
        return;
    }
    const std::vector<SeenButton> buttons = MenuPilot::Buttons(world);
    if (const SeenButton* back = MenuPilot::Find(buttons, "Return to base")) menu_.Press(world, pad_, *back, Now());
}

void AutoplayBot::Arrive(PlayerManager& pm)
{
    inMine_ = false;
    leaving_ = false;
    if (!summaryPrinted_) {
        // Back from the mine alive without a word: the last floor's ladder ended the run at the bottom.
        tally_.seconds = Now() - floorStart_;
        tally_.health = lastHealth_;
        Print(FloorLine(tally_));
        end_ = RunEnd::Bottom;
        Summary();
    }
    pad_.Release(GetObject().GetWorld());
    Print(ArrivalLine(pm.GoldCoins, pm.GalacticsCoins, pm.GoldCoins - goldAtRunStart_));
    visit_ = Visit::ToStore;
    visitAt_ = Now();
}

void AutoplayBot::BaseStep(PlayerManager& pm)
{
    uv::World& world = GetObject().GetWorld();
    if (inMine_) Arrive(pm);
    if (finished_) return;
    switch (visit_) {
    case Visit::ToStore:
        if (ToStore(pm)) {
            store_.Begin(Now(), pm.GoldCoins);
            visit_ = Visit::InStore;
        } else if (Now() - visitAt_ > kStoreSeconds) {
            visit_ = Visit::ToLift;
        }
        return;
    case Visit::InStore:
        if (StoreObject* shop = Shop(world); shop == nullptr || store_.Step(world, pad_, menu_, *shop, Now())) {
            Print(store_.Line());
            goalPrice_ = store_.GoalPrice();
            tax_ = store_.Tax();
            // Gold enough and still not bought (no room in the bag): no run is cut short for it.
            if (goalPrice_ > 0 && pm.GoldCoins >= goalPrice_) goalPrice_ = 0;
            if (const Item* pickaxe = store_.BoughtPickaxe()) {
                bag_.Begin(BagPilot::Job::Equip, pickaxe, Now(), pm.ActPlayerHealth());
                visit_ = Visit::Equip;
            } else {
                AfterStore(pm);
            }
        }
        return;
    case Visit::Equip:
        if (bag_.Step(world, pad_, menu_, pm, Now())) {
            if (!bag_.Line().empty()) Print(bag_.Line());
            AfterStore(pm);
        }
        return;
    case Visit::ToLift: ToLift(pm); return;
    }
}

bool AutoplayBot::ToStore(PlayerManager& pm)
{
    uv::World& world = GetObject().GetWorld();
    StoreObject* shop = Shop(world);
    if (shop == nullptr) {
        visit_ = Visit::ToLift;
        return false;
    }
    if (shop->IsOpen()) {
        pad_.Stick(world, {});
        return true;
    }
    uv::Object* prop = shop->GetObject().Parent();
    const uv::Vec2 front = (prop != nullptr ? prop->Position() : shop->GetObject().Position()) + kShopFront;
    const uv::Vec2 player = pm.GetObject().Position();
    if ((front - player).Length() > 0.4f) {
        WalkTo(player, front);
        return false;
    }
    pad_.Stick(world, {});
    if (Now() >= storeUseAt_) {
        pad_.Tap(world, GamepadButton::North);
        storeUseAt_ = Now() + 0.5;
    }
    return false;
}

void AutoplayBot::AfterStore(PlayerManager& pm)
{
    if (stop.Done(runs_, BagReading::OwnTier())) {
        Stop(pm);
        return;
    }
    visit_ = Visit::ToLift;
}

void AutoplayBot::Stop(PlayerManager& pm)
{
    uv::World& world = GetObject().GetWorld();
    pad_.Release(world);
    Print(StopLine(pm.GoldCoins, pm.GalacticsCoins, runs_, Now()));
    finished_ = true;
    world.RequestQuit();
}

void AutoplayBot::ToLift(PlayerManager& pm)
{
    uv::World& world = GetObject().GetWorld();
    const std::vector<SeenButton> buttons = MenuPilot::Buttons(world);
    if (const SeenButton* confirm = MenuPilot::Find(buttons, "Confirm")) {
        pad_.Stick(world, {});
        menu_.Press(world, pad_, *confirm, Now());
        return;
    }
    // The biome selection: the deepest floor button that is not locked.
    const SeenButton* floor = nullptr;
    int deepest = -1;
    for (const SeenButton& b : buttons) {
        int number = 0;
        if (std::sscanf(b.text.c_str(), "FLOOR %d", &number) != 1 || b.text.find("locked") != std::string::npos) continue;
        if (number > deepest) {
            deepest = number;
            floor = &b;
        }
    }
    if (floor != nullptr) {
        pad_.Stick(world, {});
        menu_.Press(world, pad_, *floor, Now());
        return;
    }
    // Walking in the base: to the lift, and Use once there.
    const std::vector<LiftTrigger*> lifts = world.FindAll<LiftTrigger>(false);
    if (lifts.empty()) return;
    UseLift(pm.GetObject().Position(), lifts.front()->GetObject().Position());
}

void AutoplayBot::UseLift(uv::Vec2 player, uv::Vec2 lift)
{
    if ((lift - player).Length() > 0.6f) {
        WalkTo(player, lift);
        return;
    }
    uv::World& world = GetObject().GetWorld();
    pad_.Stick(world, {});
    if (Now() >= liftUseAt_) {
        pad_.Tap(world, GamepadButton::North);
        liftUseAt_ = Now() + 0.5;
    }
}
