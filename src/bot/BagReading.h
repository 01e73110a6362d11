#pragma once
// What the bot reads of its own bag, as the bag and the store show it: the pickaxe in hand, the
// health potions, the ore and what it sells for, and whether another stack of ore still finds room.
class Item;

namespace BagReading {
/// The tier of the pickaxe in the pickaxe slot (0 without one).
int OwnTier();
/// The tier of `item` when it is a pickaxe, else 0.
int TierOf(const Item& item);
/// A consumable that gives health back.
bool IsHealthPotion(const Item& item);
/// Health potions in the general and the safe slots.
int Potions();
/// Units of ore in the general slots.
int OreUnits();
/// The gold the ore would fetch at `tax`, stack by stack as the store pays for a whole stack.
int OreValue(float tax);
/// No empty general slot is left.
bool GeneralFull();
}  // namespace BagReading
