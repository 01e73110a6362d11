#pragma once
// The monkey's ledger of belongings: what the player holds frame by frame (the bag, the storage,
// the storage's junk slot, and what the player put back on the ground), and the rules by which the
// game lets it change. Between two looks every change must be one the game announced or allows:
// a pick-up the loot observer announced (up to its units: what finds no slot goes back on the
// ground), coins picked up, a trade at the store at the store's own prices (and its upgrades and
// ammunition, which cost coins only), a consumable used (one unit), the general slots emptied
// (death, leaving for the menu), the junk slot thrown away, and items left on the ground of a
// scene that was left. Anything else is a breach.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// Units of one item record by where they lie.
struct ItemCount {
    int64_t general = 0;  // the bag's general slots (part of `bag`)
    int64_t bag = 0;      // general, safe, weapon and pickaxe slots
    int64_t storage = 0;
    int64_t junk = 0;
    int64_t ground = 0;  // put back on the ground by the player, not picked up yet
    bool consumable = false;
    int64_t Total() const { return bag + storage + junk + ground; }
};

/// One look at what the player holds.
struct Holdings {
    std::map<std::string, ItemCount> items;
    /// Coins are known while a player is in the scene.
    std::optional<int64_t> gold;
    std::optional<int64_t> galactic;
};

/// What the game announced or offered between two looks.
struct LedgerNotes {
    /// Units announced by the loot observer, by item record.
    std::map<std::string, int64_t> looted;
    int64_t goldLooted = 0;
    int64_t galacticLooted = 0;
    /// A scene was unloaded: what lay on its ground is gone.
    bool sceneLeft = false;
    /// Open while the store screen is: its prices for `units` of an item (sell: what the player
    /// gets; buy: what it costs, in `buyPaid` coins when true, else gold).
    struct Store {
        std::function<std::optional<int64_t>(const std::string& item, int64_t units, bool sell)> price;
        bool buyPaid = false;
        /// What the store may charge with nothing put into the bag (an upgrade's next level, a
        /// number of ammunition packs), in gold and in galactic coins.
        std::vector<int64_t> goldCharges;
        std::vector<int64_t> galacticCharges;
    };
    std::optional<Store> store;
};

/// How many changes each rule explained so far (a change of one item record in one look).
struct LedgerTally {
    long pickups = 0;
    long coinPickups = 0;
    long purchases = 0;
    long sales = 0;
    long charges = 0;
    long uses = 0;
    long wipes = 0;
    long junked = 0;
    long leftBehind = 0;
    long moves = 0;
};

class Ledger {
public:
    /// The first look, or a fresh start (a save loaded, a new game): no comparison.
    void Rebase(const Holdings& now);
    bool Based() const { return based_; }
    /// Compares `now` with the last look under `notes`; one line per breach. `now` becomes the last look.
    std::vector<std::string> Check(const Holdings& now, const LedgerNotes& notes);
    const Holdings& Last() const { return last_; }
    const LedgerTally& Tally() const { return tally_; }

private:
    LedgerTally tally_;
    Holdings last_;
    bool based_ = false;
};
