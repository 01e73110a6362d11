#pragma once
// Reads what the player holds out of the running game for the ledger (Ledger.h), and what the store
// on the screen would ask or pay. It only reads: nothing of the game is changed.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "monkey/Ledger.h"

namespace uv {
class World;
}
class InventoryItem;
class Item;

class HoldingsReader {
public:
    /// The bag and the storage (the game's lasting holders), the storage screen's junk slot, what the player put on the ground, and the coins of the player in the scene.
    Holdings Read(uv::World& world);
    /// The store's prices and charges while its screen is open; none otherwise.
    std::optional<LedgerNotes::Store> OpenStore(uv::World& world);

private:
    void Count(const std::shared_ptr<InventoryItem>& entry, int64_t ItemCount::*where, Holdings& h, bool general);
    /// The records seen so far by name, for the store's prices.
    std::map<std::string, const Item*> records_;
};
