#pragma once
// The player's belongings for the whole run: 17 general slots, 3 safe slots (only the first
// `ActiveSafeSlots` are usable), 2 weapon slots and 1 pickaxe slot. The game manager adds it to its
// persistent object with the shared loot observer, whose item pick-ups it stacks into the general
// slots.
//
// Stacking (CheckInventory), with s units to add (0 stands for one unit), scanning from index 0:
//   1. the first slot holding this same record below its MaxStack takes the units; what does not
//      fit fills it to MaxStack and the excess goes, uncapped, into the first empty slot;
//   2. with no such slot, the first empty slot gets a new entry of s units (uncapped);
//   3. what finds no empty slot goes back into the world: the item's world object is spawned at the
//      player's position, marked as dropped by the player (the magnet leaves it alone) and carrying
//      the units. This holds for the excess of a partly filled stack as well, so a pick-up never
//      loses units.
// When even that fails (the item has no world object, no player is around, the object is broken)
// the units are reported back as not added, with a log line.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "flow/SingletonManager.h"
#include "items/Iinventory.h"
#include "items/InventoryItem.h"
#include "items/InventoryObserver.h"
#include "items/Item.h"
#include "items/Pickaxe.h"
#include "items/Weapon.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/event.h"

class InventoryManager : public SingletonManager<InventoryManager>, public Iinventory {
public:
    static constexpr size_t kGeneralSlots = 17;
    static constexpr size_t kSafeSlots = 3;
    static constexpr size_t kWeaponSlots = 2;
    static constexpr size_t kPickaxeSlots = 1;
    /// The tag of the object whose position items go back to the world at.
    static constexpr const char* kPlayerTag = "Player";

    /// General slots, behind the property Inventory.
    InventorySlots inventory = InventorySlots(kGeneralSlots);
    /// How many safe slots are unlocked, counted from index 0; set when a save is loaded.
    int32_t ActiveSafeSlots = 1;
    InventorySlots SafeInventory = InventorySlots(kSafeSlots);
    InventorySlots WeaponInventory = InventorySlots(kWeaponSlots);
    InventorySlots PickaxeSlot = InventorySlots(kPickaxeSlots);
    /// The loot observer whose item pick-ups feed the general slots.
    uv::AssetRef<InventoryObserver> inventoryObserver;

    /// Added in code through ScriptsTools::AddComponent with the observer as its argument; placed in
    /// content, the observer is a field.
    InventoryManager();

    template <class V>
    void fields(V& v)
    {
        v("ActiveSafeSlots", ActiveSafeSlots);
        v("inventoryObserver", inventoryObserver);
    }

    InventorySlots& Inventory() override { return inventory; }
    void Inventory(InventorySlots slots) override { inventory = std::move(slots); }

    /// Stacks into the general slots; listens to the observer's item pick-ups.
    int32_t AddItem(const uv::AssetRef<Item>& item, int32_t i) override;
    /// Stacks into the weapon slots.
    int32_t AddWeapon(const uv::AssetRef<Weapon>& w);
    /// Puts one unit of `p` into the pickaxe slot, replacing what was there.
    void AddPickaxe(const uv::AssetRef<Pickaxe>& p);
    /// Stacks into the unlocked safe slots; with none unlocked nothing is added (all units returned).
    int32_t AddSafe(const uv::AssetRef<Item>& i, int32_t s);
    /// The stacking rule above over any slot array. Returns the units that found no place.
    int32_t CheckInventory(InventorySlots& slots, const uv::AssetRef<Item>& item, int32_t s) override;
    /// Empties the general slots (return to the base after death); safe, weapon and pickaxe slots
    /// keep their contents.
    void ResetInvetory();
    /// True when some general slot is empty or holds `item` below its MaxStack.
    bool InventoryHasSpace(const Item* item) const;
    bool InventoryHasSpace(const uv::AssetRef<Item>& item) const { return InventoryHasSpace(item.get()); }
    /// Units of `item` the general slots can still take without passing MaxStack: what its stacks
    /// lack, and a whole MaxStack per empty slot.
    int32_t RoomFor(const Item& item) const;
    /// The game's starting equipment: each weapon that is set, in order, then the pickaxe if set.
    void AddStartingEquipment(const std::array<uv::AssetRef<Weapon>, kWeaponSlots>& weapons,
                              const uv::AssetRef<Pickaxe>& pickaxe);

    /// Puts `units` of `item` into the world at the player's position, marked as dropped by the
    /// player (the inventory screen's drop slot). Returns the units that could not be put there
    /// (no world object, no player, a broken object), with a log line.
    int32_t PutIntoWorld(const uv::AssetRef<Item>& item, int32_t units);

    /// Registers this instance (first one wins) and listens to the observer; a second call does
    /// nothing.
    void init() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int32_t Stack(std::span<std::shared_ptr<InventoryItem>> slots, const uv::AssetRef<Item>& item, int32_t s);
    /// Spawns the item's world object with `units` at the player; returns the units left over.
    int32_t ReturnToWorld(const uv::AssetRef<Item>& item, int32_t units);
    void Listen();

    uv::ListenerId lootListener_;
};
