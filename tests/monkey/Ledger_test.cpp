// The ledger of belongings: every change between two looks must be one the game announced or
// allows; anything else is reported.
#include <gtest/gtest.h>

#include "monkey/Ledger.h"

namespace {

// Sets both coin counts even when they are 0, which is a known amount. A Holdings left as
// constructed stands for a look at which no coins could be read.
Holdings Hold(std::map<std::string, ItemCount> items, int64_t gold = 0, int64_t galactic = 0)
{
    Holdings h;
    h.items = std::move(items);
    h.gold = gold;
    h.galactic = galactic;
    return h;
}

// Puts all n units in the general slots too, so taking them all away reads as those slots being
// emptied, which the ledger allows, while losing only some of them is a breach.
ItemCount InBag(int64_t n, bool consumable = false)
{
    ItemCount c;
    c.bag = n;
    c.general = n;
    c.consumable = consumable;
    return c;
}

/// A store that pays 3 gold a unit and sells at 10 a unit, and offers an upgrade for 50.
LedgerNotes::Store Store()
{
    LedgerNotes::Store s;
    // `sell` is seen from the player's side: true is gold coming in. Selling 3 units gives 9 and
    // buying 2 costs 20, whatever the item.
    s.price = [](const std::string&, int64_t units, bool sell) -> std::optional<int64_t> {
        return sell ? 3 * units : 10 * units;
    };
    // A charge must match an offer exactly: 80 to 30 is the 50 on offer, 80 to 40 is not.
    s.goldCharges = {50};
    return s;
}

struct LedgerCase {
    const char* what;
    Holdings before;
    Holdings after;
    LedgerNotes notes;
    /// A piece of the breach line; empty: no breach.
    const char* breach;
};

// An announced pick-up is an upper limit. Of 3 announced ore, 2 may arrive, but with 4 the ledger
// reports the 1 unit too many.
LedgerNotes Looted(std::map<std::string, int64_t> items, int64_t gold = 0)
{
    LedgerNotes n;
    n.looted = std::move(items);
    n.goldLooted = gold;
    return n;
}

LedgerNotes AtStore()
{
    LedgerNotes n;
    n.store = Store();
    return n;
}

// Only with this note may units on the ground disappear; the same loss within a scene is reported.
LedgerNotes SceneLeft()
{
    LedgerNotes n;
    n.sceneLeft = true;
    return n;
}

ItemCount OnGround(int64_t n)
{
    ItemCount c;
    c.ground = n;
    return c;
}

// Units moved here from the bag still count as held, so 4 in the bag becoming 4 in storage is no
// change in the total.
ItemCount InStorage(int64_t n)
{
    ItemCount c;
    c.storage = n;
    return c;
}

// Junk may go without any note, since the player can throw it away.
ItemCount InJunk(int64_t n)
{
    ItemCount c;
    c.junk = n;
    return c;
}

TEST(Ledger, ChangesAreExplainedByTheGamesRulesOrReported)
{
    // Each row changes one thing between two looks. One consumable may go per look, so a potion
    // from 2 to 1 passes, but from 3 to 1 both missing units are reported.
    const LedgerCase cases[] = {
        {"nothing changes", Hold({{"ore", InBag(2)}}, 5), Hold({{"ore", InBag(2)}}, 5), {}, ""},
        {"a pick-up the observer announced", Hold({{"ore", InBag(2)}}), Hold({{"ore", InBag(5)}}), Looted({{"ore", 3}}), ""},
        {"a pick-up partly back on the ground", Hold({}), Hold({{"ore", InBag(2)}}), Looted({{"ore", 3}}), ""},
        {"units from nowhere", Hold({{"ore", InBag(2)}}), Hold({{"ore", InBag(4)}}), {}, "2 units of ore appeared"},
        {"more than the pick-up", Hold({}), Hold({{"ore", InBag(4)}}), Looted({{"ore", 3}}), "1 unit of ore appeared"},
        {"units gone", Hold({{"ore", InBag(4)}}), Hold({{"ore", InBag(1)}}), {}, "3 units of ore vanished"},
        {"a potion drunk", Hold({{"potion", InBag(2, true)}}), Hold({{"potion", InBag(1, true)}}), {}, ""},
        {"two potions at once", Hold({{"potion", InBag(3, true)}}), Hold({{"potion", InBag(1, true)}}), {},
         "2 units of potion vanished"},
        {"the general slots emptied", Hold({{"ore", InBag(4)}, {"gem", InBag(1)}}), Hold({}), {}, ""},
        {"a move to the storage", Hold({{"ore", InBag(4)}}), Hold({{"ore", InStorage(4)}}), {}, ""},
        {"the junk thrown away", Hold({{"ore", InJunk(4)}}), Hold({}), {}, ""},
        {"the ground of a scene left", Hold({{"ore", OnGround(4)}}), Hold({}), SceneLeft(), ""},
        {"the ground in the same scene", Hold({{"ore", OnGround(4)}}), Hold({}), {}, "4 units of ore vanished"},
        {"coins picked up", Hold({}, 5), Hold({}, 12), Looted({}, 7), ""},
        {"a coin behind the ledger's back", Hold({}, 5), Hold({}, 6), {}, "gold changed by 1 where the game's events explain 0"},
        {"a sale at the store's price", Hold({{"ore", InBag(4)}}, 0), Hold({{"ore", InBag(1)}}, 9), AtStore(), ""},
        {"a sale paid wrong", Hold({{"ore", InBag(4)}}, 0), Hold({{"ore", InBag(1)}}, 10), AtStore(),
         "gold changed by 10 where the game's events explain 9"},
        {"a purchase at the store's price", Hold({}, 30), Hold({{"potion", InBag(2, true)}}, 10), AtStore(), ""},
        {"an upgrade on offer", Hold({}, 80), Hold({}, 30), AtStore(), ""},
        {"a charge not on offer", Hold({}, 80), Hold({}, 40), AtStore(), "gold changed by -40"},
        {"a sale away from the store", Hold({{"ore", InBag(4)}}, 0), Hold({{"ore", InBag(1)}}, 9), {},
         "3 units of ore vanished"},
    };
    for (const LedgerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new ledger for each row, so that nothing carries over from the row before.
        Ledger ledger;
        ledger.Rebase(c.before);
        const auto breaches = ledger.Check(c.after, c.notes);
        // Needs a branch of its own, because searching a line for an empty string succeeds at once
        // and would accept any breach.
        if (std::string(c.breach).empty()) {
            EXPECT_TRUE(breaches.empty()) << (breaches.empty() ? "" : breaches.front());
        } else {
            ASSERT_FALSE(breaches.empty());
            bool found = false;
            // A row may break more than one rule, so the expected words may be in any of the
            // lines.
            for (const std::string& line : breaches) found = found || line.find(c.breach) != std::string::npos;
            EXPECT_TRUE(found) << breaches.front();
        }
    }
}

TEST(Ledger, CoinsUnknownWithoutAPlayerAreCarriedToTheNextPlayer)
{
    Ledger ledger;
    ledger.Rebase(Hold({}, 20));
    Holdings between;  // a scene change: no player, no coins to read
    // Unknown coins are not taken for 0, which would read as a loss of 20.
    EXPECT_TRUE(ledger.Check(between, {}).empty());
    EXPECT_TRUE(ledger.Check(Hold({}, 20), {}).empty());
    // A real 0 is compared with the 20 carried over the gap, so the loss is still found after the
    // look without coins.
    const auto breaches = ledger.Check(Hold({}, 0), {});
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_NE(breaches.front().find("gold changed by -20"), std::string::npos);
}

}  // namespace
