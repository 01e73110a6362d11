/*
 * Compares two snapshots of the player's belongings and reports each change that no rule explains.
 * Check first goes through the items by name, matching gains with loot and purchases and losses
 * with the rules for ground, junk, wipes, use and sales. On the way it adds up the coin change
 * that these trades and the looted coins should cause. The two purses are then held against that
 * sum, so items must come before coins. The new snapshot ends up as the base of the next
 * comparison.
 */
#include "monkey/Ledger.h"

#include <algorithm>
#include <set>

namespace {
std::string Units(int64_t n, const std::string& item)
{
    return std::to_string(n) + " unit" + (n == 1 ? "" : "s") + " of " + item;
}

/// Where the units lay in the two looks: "(bag 2 -> 3, storage 0 -> 0, ...)".
std::string Where(const ItemCount& was, const ItemCount& is)
{
    const auto part = [](const char* name, int64_t a, int64_t b) {
        return std::string(name) + " " + std::to_string(a) + " -> " + std::to_string(b);
    };
    return " (" + part("bag", was.bag, is.bag) + ", " + part("storage", was.storage, is.storage) + ", " +
           part("junk", was.junk, is.junk) + ", " + part("ground", was.ground, is.ground) + ")";
}

// Only an exact match counts: charges of 10 and 20 do not explain a loss of 30.
bool Charged(const std::vector<int64_t>& charges, int64_t amount)
{
    return std::find(charges.begin(), charges.end(), amount) != charges.end();
}

/// Checks one purse: the change must be what the events explain, or (at the store, with no trade
/// of items) one of the charges on offer.
void CheckPurse(const char* name, const std::optional<int64_t>& before, const std::optional<int64_t>& after,
                int64_t expected, bool traded, const std::vector<int64_t>* charges, std::vector<std::string>& out,
                long& charged)
{
    // A purse unknown in either look cannot be compared.
    if (!before || !after) return;
    const int64_t change = *after - *before;
    if (change == expected) return;
    // A coin-only charge is accepted only if nothing else moved coins in this look. Gold going
    // from 100 to 70 with 0 expected passes if 30 is among the charges.
    if (charges != nullptr && !traded && expected == 0 && change < 0 && Charged(*charges, -change)) {
        ++charged;
        return;
    }
    out.push_back(std::string(name) + " changed by " + std::to_string(change) + " where the game's events explain " +
                  std::to_string(expected));
}
}  // namespace

void Ledger::Rebase(const Holdings& now)
{
    last_ = now;
    based_ = true;
}

std::vector<std::string> Ledger::Check(const Holdings& now, const LedgerNotes& notes)
{
    std::vector<std::string> breaches;
    // The first look has nothing to be compared with, so it only becomes the base.
    if (!based_) {
        Rebase(now);
        return breaches;
    }
    // Refers to last_ itself, so last_ must not be assigned before the last use of `before`.
    const Holdings& before = last_;
    // The union of both looks, so that items that vanished entirely and items that are new are
    // both compared.
    std::set<std::string> names;
    for (const auto& [name, count] : before.items) names.insert(name);
    for (const auto& [name, count] : now.items) names.insert(name);
    for (const auto& [name, count] : notes.looted) names.insert(name);

    int64_t before_general = 0;
    int64_t now_general = 0;
    for (const auto& [name, count] : before.items) before_general += count.general;
    for (const auto& [name, count] : now.items) now_general += count.general;
    // Requires units before and none after across all items; one item running out while others
    // remain is not a wipe.
    const bool generalWiped = before_general > 0 && now_general == 0;

    // The expected coin changes start with the loot; purchases lower them and sales raise gold.
    int64_t gold = notes.goldLooted;
    int64_t galactic = notes.galacticLooted;
    bool traded = false;
    for (const std::string& name : names) {
        const auto b = before.items.find(name);
        const auto a = now.items.find(name);
        const ItemCount was = b != before.items.end() ? b->second : ItemCount{};
        const ItemCount is = a != now.items.end() ? a->second : ItemCount{};
        const auto l = notes.looted.find(name);
        const int64_t looted = l != notes.looted.end() ? l->second : 0;
        const int64_t change = is.Total() - was.Total();
        // An unchanged total with different places means units were moved. Shifts within the bag
        // leave `bag` equal and are not counted.
        if (change == 0 && (is.bag != was.bag || is.storage != was.storage || is.junk != was.junk)) ++tally_.moves;
        if (change > 0 && change <= looted) ++tally_.pickups;
        if (change > looted) {
            // Only the units beyond the announced loot need a purchase: a gain of 5 with 2 looted
            // leaves 3 to be paid for.
            const int64_t extra = change - looted;
            std::optional<int64_t> cost;
            if (notes.store && notes.store->price) cost = notes.store->price(name, extra, false);
            if (!cost) {
                breaches.push_back(Units(extra, name) + " appeared without a pick-up or a purchase" + Where(was, is));
                // Without a price no cost is expected, so the purse is judged as if this item had
                // not been traded.
                continue;
            }
            traded = true;
            ++tally_.purchases;
            (notes.store->buyPaid ? galactic : gold) -= *cost;
        } else if (change < 0) {
            // What is still unexplained. Each rule takes its part off, and the next one sees only
            // the remainder.
            int64_t lost = -change;
            // Explains up to `most` of what is lost by `rule`.
            const auto explain = [&lost](int64_t most, long& rule) {
                // A place that gained units gives a negative `most`, clamped to 0 so that it
                // explains nothing. With 5 lost and 3 gone from the ground, 2 remain.
                const int64_t part = std::min(lost, std::max<int64_t>(0, most));
                if (part > 0) ++rule;
                lost -= part;
            };
            // Left on the ground of a scene that is gone.
            if (notes.sceneLeft) explain(was.ground - is.ground, tally_.leftBehind);
            // Thrown away from the junk slot.
            explain(was.junk - is.junk, tally_.junked);
            // The general slots emptied: a death's losses, or leaving for the menu.
            if (generalWiped) explain(was.general, tally_.wipes);
            // One unit used.
            if (was.consumable && lost == 1) explain(1, tally_.uses);
            // Fully explained without a sale, so no coins are expected for it.
            if (lost == 0) continue;
            std::optional<int64_t> paid;
            // The whole remainder is priced as a single sale.
            if (notes.store && notes.store->price) paid = notes.store->price(name, lost, true);
            if (!paid) {
                breaches.push_back(Units(lost, name) + " vanished without a sale, a use or a loss the game makes" +
                                   Where(was, is));
                continue;
            }
            traded = true;
            ++tally_.sales;
            // Sales pay in gold, whatever coins the store takes for its goods.
            gold += *paid;
        }
    }
    const bool atStore = notes.store.has_value();
    // Counts looks with looted coins, not the single coins picked up.
    if (notes.goldLooted != 0 || notes.galacticLooted != 0) ++tally_.coinPickups;
    CheckPurse("gold", before.gold, now.gold, gold, traded, atStore ? &notes.store->goldCharges : nullptr, breaches,
               tally_.charges);
    CheckPurse("galactic coins", before.galactic, now.galactic, galactic, traded,
               atStore ? &notes.store->galacticCharges : nullptr, breaches, tally_.charges);
    // Coins are carried over while no player is in the scene (a scene change between two players).
    Holdings next = now;
    // Keeps the last known amount, so coins that differ once a player is back are still noticed.
    if (!next.gold) next.gold = before.gold;
    if (!next.galactic) next.galactic = before.galactic;
    last_ = std::move(next);
    return breaches;
}
