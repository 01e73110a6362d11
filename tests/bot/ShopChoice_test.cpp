// What the bot buys at the store: the next pickaxe when the gold pays for it, else potions up to two;
// and when it stops playing.
#include <gtest/gtest.h>

#include <string>

#include "bot/ShopChoice.h"
#include "bot/StopRule.h"

namespace {

using Kind = OfferSeen::Kind;

// The defaults describe an offer in stock and paid in gold, so a case spells out units or currency
// only when that is what it tries.
OfferSeen Offer(Kind kind, int tier, int price, int units = 1, bool gold = true)
{
    OfferSeen o;
    o.kind = kind;
    o.tier = tier;
    o.price = price;
    o.units = units;
    o.paidInGold = gold;
    return o;
}

TEST(ShopChoice, TheNextPickaxeFirstThenPotions)
{
    // The first biome's store: a sword, both better pickaxes (the dearer one first), potions.
    const std::vector<OfferSeen> store = {Offer(Kind::Other, 0, 120), Offer(Kind::Pickaxe, 3, 900),
                                          Offer(Kind::Pickaxe, 2, 250), Offer(Kind::HealthPotion, 0, 40, 4)};
    // The wanted value is a position in the store's list, not a tier; an empty optional means buy
    // nothing.
    struct Case {
        const char* name;
        int ownTier;
        int gold;
        int potions;
        std::optional<size_t> want;
    };
    // Positions in the list are 0 for the sword, 1 for tier 3, 2 for tier 2 and 3 for the potions.
    // From tier 1, 250 gold buys position 2, and 249 falls back to the potion at 40. Two potions
    // in hand still allow another, three do not. With 5000 gold the tier 2 pickaxe wins although
    // tier 3 is affordable and listed first.
    const Case cases[] = {
        {"the iron pickaxe when the gold pays", 1, 250, 0, 2},
        {"short of it: a potion", 1, 249, 0, 3},
        {"short of it with two potions: a third", 1, 249, 2, 3},
        {"short of it with three potions: nothing", 1, 249, 3, std::nullopt},
        {"too poor for a potion", 1, 39, 0, std::nullopt},
        {"the next tier, not the best one affordable", 1, 5000, 0, 2},
        {"with iron in hand: the sillium one", 2, 900, 0, 1},
        {"with the best in hand: potions", 3, 5000, 1, 3},
    };
    for (const Case& c : cases) {
        ShopWants wants;
        wants.ownTier = c.ownTier;
        wants.gold = c.gold;
        wants.potions = c.potions;
        EXPECT_EQ(ChooseOffer(store, wants), c.want) << c.name;
    }
}

TEST(ShopChoice, OffersThatCannotBeHadAreSkipped)
{
    ShopWants rich;
    rich.ownTier = 1;
    // Gold is far above the prices below, so a refused offer is refused for its stock, currency or
    // tier and not for its cost.
    rich.gold = 10000;
    struct Case {
        const char* name;
        std::vector<OfferSeen> offers;
        std::optional<size_t> want;
    };
    // Where two offers compete, the one wanted comes second, so taking the first match would fail.
    // The sold-out pickaxe has zero units, which sends the choice on to the potion at position 1.
    const Case cases[] = {
        {"sold out", {Offer(Kind::Pickaxe, 2, 250, 0), Offer(Kind::HealthPotion, 0, 40)}, 1},
        {"paid in galactic coins", {Offer(Kind::Pickaxe, 2, 5, 1, false)}, std::nullopt},
        {"no better than the one in hand", {Offer(Kind::Pickaxe, 1, 10)}, std::nullopt},
        {"the cheaper of one tier", {Offer(Kind::Pickaxe, 2, 300), Offer(Kind::Pickaxe, 2, 250)}, 1},
        {"the cheaper potion", {Offer(Kind::HealthPotion, 0, 60), Offer(Kind::HealthPotion, 0, 40)}, 1},
        {"an empty store", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseOffer(c.offers, rich), c.want) << c.name;
    // NextPickaxe is given the owned tier but no purse, so it can name a goal the player cannot
    // pay for yet.
    EXPECT_EQ(NextPickaxe({Offer(Kind::Pickaxe, 2, 250)}, 1), 0u) << "the goal is known before the gold is there";
}

TEST(StopRule, ReadsRunsOrATierAndRefusesTheRest)
{
    struct Case {
        const char* text;
        int runs;
        int tier;
    };
    for (const Case& c : {Case{"runs=2", 2, 0}, Case{"pickaxe=2", 0, 2}}) {
        std::string error;
        const auto rule = ParseStopRule(c.text, error);
        // The assertion has to come before the dereferences below, which need a parsed rule.
        ASSERT_TRUE(rule) << c.text << ": " << error;
        EXPECT_EQ(rule->runs, c.runs) << c.text;
        EXPECT_EQ(rule->pickaxeTier, c.tier) << c.text;
    }
    // Zero, negative numbers, trailing characters and unknown names are refused as a whole instead
    // of being read in part.
    for (const char* bad : {"", "runs", "runs=", "runs=0", "runs=-1", "runs=2x", "floors=3", "pickaxe=two"}) {
        std::string error;
        EXPECT_FALSE(ParseStopRule(bad, error)) << bad;
        // The message must quote the rejected text in single quotes, so whoever typed the rule
        // sees what was read.
        EXPECT_NE(error.find(std::string("'") + bad + "'"), std::string::npos) << error;
    }
    // Done takes the runs played and then the tier owned. A limit left unset plays no part: tier 5
    // does not end a rule of two runs, and nine runs do not end a rule that asks for tier 2.
    StopRule runs;
    runs.runs = 2;
    EXPECT_FALSE(runs.Done(1, 5));
    EXPECT_TRUE(runs.Done(2, 1));
    StopRule tier;
    tier.pickaxeTier = 2;
    EXPECT_FALSE(tier.Done(9, 1));
    EXPECT_TRUE(tier.Done(0, 3)) << "a better pickaxe than asked for is done too";
    EXPECT_FALSE(StopRule{}.Done(100, 3)) << "no rule: play on";
}

}  // namespace
