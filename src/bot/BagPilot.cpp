#include "bot/BagPilot.h"

#include "bot/BagReading.h"
#include "bot/BotPad.h"
#include "bot/MenuPilot.h"
#include "inventoryui/InventoryUIController.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "platform/core/world.h"
#include "player/PlayerManager.h"

using uv::input::GamepadButton;

namespace {
/// Seconds a job may take before it is given up and the bag closed.
constexpr double kJobSeconds = 12;
/// Seconds after Use for the potion to show its effect.
constexpr double kUseWait = 0.6;

/// The open bag: the screen with a pickaxe slot that is not the store's grid.
InventoryUIController* OpenBag(uv::World& world)
{
    for (InventoryUIController* screen : world.FindAll<InventoryUIController>(false)) {
        if (!screen->isStore && screen->PickaxeSlots.Get() != nullptr) return screen;
    }
    return nullptr;
}

/// The first general or safe slot on the screen holding `wanted` (or a health potion without one).
InventorySlot* SlotWith(const InventoryUIController& bag, const Item* wanted)
{
    for (SlotType kind : {SlotType::General, SlotType::Safe}) {
        for (InventorySlot* slot : bag.Slots(kind)) {
            if (slot == nullptr || !slot->HasItem()) continue;
            const Item* item = slot->ActItem()->item.get();
            if (wanted != nullptr ? item == wanted : BagReading::IsHealthPotion(*item)) return slot;
        }
    }
    return nullptr;
}
}  // namespace

void BagPilot::Begin(Job job, const Item* item, double now, int health)
{
    *this = BagPilot{};
    job_ = job;
    item_ = item;
    busy_ = true;
    startedAt_ = now;
    healthBefore_ = health;
    potionsBefore_ = BagReading::Potions();
}

bool BagPilot::Step(uv::World& world, BotPad& pad, MenuPilot& menu, PlayerManager& pm, double now)
{
    if (!busy_) return false;
    pad.Stick(world, {});
    pad.Hold(world, GamepadButton::South, false);
    pad.Hold(world, GamepadButton::West, false);
    if (phase_ != Phase::Close && now - startedAt_ > kJobSeconds) phase_ = Phase::Close;
    switch (phase_) {
    case Phase::Open:
        if (pm.isInventory && OpenBag(world) != nullptr) {
            phase_ = Phase::Act;
        } else if (!pm.isInventory) {
            menu.Tap(world, pad, GamepadButton::Start, now);
        }
        return false;
    case Phase::Act:
        if (job_ == Job::Equip) {
            Equip(world, pad, menu, now);
        } else {
            Drink(world, pad, menu, pm, now);
        }
        return false;
    case Phase::Close:
        if (!pm.isInventory) {
            busy_ = false;
            return true;
        }
        // A pickaxe still carried goes back to its slot first (Cancel), then Start closes the bag.
        if (InventoryUIController* bag = OpenBag(world); bag != nullptr && bag->IsDrag()) {
            menu.Tap(world, pad, GamepadButton::East, now);
        } else {
            menu.Tap(world, pad, GamepadButton::Start, now);
        }
        return false;
    }
    return false;
}

void BagPilot::Equip(uv::World& world, BotPad& pad, MenuPilot& menu, double now)
{
    const InventoryManager* inventory = InventoryManager::current();
    if (inventory != nullptr && !IsEmptySlot(inventory->PickaxeSlot.front()) &&
        inventory->PickaxeSlot.front()->item.get() == item_) {
        done_ = true;
        line_ = "bag: equipped " + item_->Name;
        phase_ = Phase::Close;
        return;
    }
    InventoryUIController* bag = OpenBag(world);
    InventorySlot* pickaxeSlot = bag != nullptr ? bag->PickaxeSlots.Get() : nullptr;
    if (pickaxeSlot == nullptr || item_ == nullptr) {
        phase_ = Phase::Close;
        return;
    }
    // Carrying the new pickaxe: down on the pickaxe slot. Carrying anything else: put it back.
    if (bag->IsDrag()) {
        const InventorySlot* carried = bag->FirstItem();
        if (carried != nullptr && carried->HasItem() && carried->ActItem()->item.get() == item_) {
            menu.Press(world, pad, *pickaxeSlot, now);
        } else {
            menu.Tap(world, pad, GamepadButton::East, now);
        }
        return;
    }
    InventorySlot* slot = SlotWith(*bag, item_);
    if (slot == nullptr) {
        phase_ = Phase::Close;
        return;
    }
    menu.Press(world, pad, *slot, now);
}

void BagPilot::Drink(uv::World& world, BotPad& pad, MenuPilot& menu, PlayerManager& pm, double now)
{
    const int health = pm.ActPlayerHealth();
    if (usedAt_ >= 0) {
        // Used: the potion is gone from the bag and the health is up, or Use did nothing.
        if (health > healthBefore_ || BagReading::Potions() < potionsBefore_) {
            done_ = true;
            line_ = "bag: used " + potionName_ + " (health " + std::to_string(healthBefore_) + " -> " +
                    std::to_string(health) + ")";
            phase_ = Phase::Close;
        } else if (now - usedAt_ > kUseWait) {
            phase_ = Phase::Close;
        }
        return;
    }
    InventoryUIController* bag = OpenBag(world);
    InventorySlot* slot = bag != nullptr ? SlotWith(*bag, nullptr) : nullptr;
    if (slot == nullptr) {
        phase_ = Phase::Close;
        return;
    }
    if (!menu.Focus(world, pad, *slot, now)) return;
    if (menu.Tap(world, pad, GamepadButton::North, now)) {
        potionName_ = slot->ActItem()->item->Name;
        healthBefore_ = health;
        usedAt_ = now;
    }
}
