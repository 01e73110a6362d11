// Drop tables: the guaranteed entries, the weighted rolls with the table's own "nothing" share,
// the counts, the player's luck, and spawning a result list.
#include "world/Drops.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MineTestSupport.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "support/world_fixture.h"
#include "world/ItemObject.h"

namespace {

// A share near one half, the widest case, has a standard deviation of about 0.0035 over this many
// draws. The tolerance of 0.015 used below is some four times that; fewer uses would make chance
// failures more likely.
constexpr int kUses = 20000;

uv::TemplateRef DropTemplate(const std::string& name)
{
    return {uv::resources::LoadTemplate("templates/items/drops/" + name)};
}

Drop Entry(const std::string& name, float chance, bool guaranteed = false)
{
    Drop d;
    // An empty name leaves the template reference unset, which gives an entry that can be picked
    // but has nothing to spawn.
    if (!name.empty()) d.itemToDrop = DropTemplate(name);
    d.ChanceToDrop = chance;
    d.isGaranted = guaranteed;
    return d;
}

/// How often each template came out over many uses of a table, per roll.
std::map<std::string, double> RatesPerRoll(const Drops& table, int uses, int rollsPerUse)
{
    // A result without a template is counted under the empty path. A roll that drops nothing
    // returns no result at all and so leaves no key here, which keeps the two outcomes apart.
    std::map<std::string, int> counts;
    for (int i = 0; i < uses; ++i) {
        for (const ItemDropObject& d : table.GetItems()) ++counts[d._object ? d._object.tmpl->path : ""];
    }
    std::map<std::string, double> rates;
    // Dividing by uses times rolls gives the rate of a single roll. A guaranteed entry comes once
    // per use, so with three rolls it reads as 1/3 and not as 1.
    for (const auto& [path, n] : counts) rates[path] = static_cast<double>(n) / (uses * rollsPerUse);
    return rates;
}

using DropsTest = WorldTest;  // no player: luck never applies

}  // namespace

TEST_F(DropsTest, EachRollPicksAnEntryByItsShareOfOnePlusTheChancesOrNothing)
{
    struct Case {
        const char* what;
        int rolls;
        std::vector<Drop> entries;
        std::map<std::string, double> expected;  // per roll; guaranteed entries: per use
    };
    const std::string ore = "templates/items/drops/Lowrone", silver = "templates/items/drops/Sillium",
                      rare = "templates/items/drops/Break", coin = "templates/items/drops/GoldCoin";
    // The share of an entry is its chance divided by one plus the chances of the entries that are
    // not guaranteed. Weights 1, 2 and 3 make 7, hence 1/7, 2/7 and 3/7, with the last 1/7
    // dropping nothing. The guaranteed coin's 50 must not enter the sum: the ore has 3 of 1 + 3,
    // where counting the coin would leave it 3 of 54.
    const std::vector<Case> cases = {
        {"one entry of chance 1 in 4 rolls", 4, {Entry("Lowrone", 1)}, {{ore, 0.5}}},
        {"three weights", 1, {Entry("Lowrone", 1), Entry("Sillium", 2), Entry("Break", 3)},
         {{ore, 1.0 / 7}, {silver, 2.0 / 7}, {rare, 3.0 / 7}}},
        {"a guaranteed entry stays out of the rolls", 2, {Entry("GoldCoin", 50, true), Entry("Lowrone", 3)},
         {{ore, 3.0 / 4}, {coin, 1.0 / 2}}},  // the coin comes once per use of two rolls
        {"an entry without a template takes its share and drops a result that spawns nothing", 1,
         {Entry("", 1), Entry("Lowrone", 2)}, {{"", 1.0 / 4}, {ore, 2.0 / 4}}},
        {"only guaranteed entries: every roll drops nothing", 3, {Entry("GoldCoin", 1, true)}, {{coin, 1.0 / 3}}},
    };
    for (const Case& c : cases) {
        Drops table;
        table.itemsToDrop = c.rolls;
        table.DropsList = c.entries;
        const auto rates = RatesPerRoll(table, kUses, c.rolls);
        for (const auto& [path, want] : c.expected) {
            // A path that never dropped has no key, so it is taken as a rate of zero and fails on
            // the comparison with its name in the message.
            auto it = rates.find(path);
            const double got = it == rates.end() ? 0.0 : it->second;
            EXPECT_NEAR(got, want, 0.015) << c.what << ": " << path;
        }
        // The loop above looks at expected paths alone; comparing the sizes catches a path that
        // should not have dropped, including the empty one.
        EXPECT_EQ(rates.size(), c.expected.size()) << c.what << ": nothing else drops";
    }
}

TEST_F(DropsTest, NoRollsLeaveOnlyTheGuaranteedEntriesInListOrder)
{
    Drops table;
    table.itemsToDrop = 0;
    // A chance of 100 would win almost any roll, so the missing Lowrone shows that no roll was
    // made. The guaranteed entries drop in spite of their chance of 0, and the potion keeps its
    // place although it stands behind the skipped entry.
    table.DropsList = {Entry("GoldCoin", 0, true), Entry("Lowrone", 100), Entry("HealthPotion", 0, true)};
    for (int i = 0; i < 50; ++i) {
        const auto items = table.GetItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0]._object.tmpl->path, "templates/items/drops/GoldCoin");
        EXPECT_EQ(items[1]._object.tmpl->path, "templates/items/drops/HealthPotion");
    }
}

TEST_F(DropsTest, CountsAreDrawnFromTheRangeAndRoundedHalvesToEven)
{
    struct Case {
        bool hasAmount;
        uv::Vec2 range;
        std::map<int, double> expected;  // count -> share
    };
    // A draw from 1 to 3 is even over a width of 2, and rounding gives 1 below 1.5, 2 up to 2.5
    // and 3 above: widths of 0.5, 1 and 0.5, so shares of 1/4, 1/2 and 1/4. The ranges without
    // width pin the halves: 2.5 goes down to 2 and 3.5 up to 4, both even.
    const Case cases[] = {
        {true, {1, 3}, {{1, 0.25}, {2, 0.5}, {3, 0.25}}},
        {true, {2.5f, 2.5f}, {{2, 1.0}}},
        {true, {3.5f, 3.5f}, {{4, 1.0}}},
        {false, {5, 9}, {{0, 1.0}}},  // no amount: one unit
    };
    for (const Case& c : cases) {
        Drop d = Entry("Lowrone", 0, true);
        d.hasAmount = c.hasAmount;
        d.amountRange = c.range;
        std::map<int, int> seen;
        for (int i = 0; i < kUses; ++i) ++seen[d.RollAmount()];
        for (const auto& [count, share] : c.expected)
            EXPECT_NEAR(static_cast<double>(seen[count]) / kUses, share, 0.015) << c.range.x << ".." << c.range.y;
        // The lookups above insert an expected count that was never seen, with zero, so the size
        // can differ here just when some other count was drawn.
        EXPECT_EQ(seen.size(), c.expected.size()) << c.range.x << ".." << c.range.y << ": no other count";
    }
}

TEST_F(DropsTest, SpawningAResultListGivesEachItemItsUnitsAndSkipsEntriesWithoutTemplate)
{
    // The middle entry has units but no template. It is left out of the returned objects, so the
    // potion, third in this list, comes back at index 1, and its 7 units appear nowhere.
    const std::vector<ItemDropObject> list = {{DropTemplate("Lowrone"), 3}, {{}, 7}, {DropTemplate("HealthPotion"), 0}};
    uv::log::Capture log;
    const auto spawned = Drops::SpawnItems(list, {4, -2}, -1, true);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0]->GetComponent<ItemObject>()->PrevStack, 3);
    EXPECT_EQ(spawned[1]->GetComponent<ItemObject>()->PrevStack, 0);
    for (uv::Object* o : spawned) ExpectVec(o->Position(), {4, -2}, "at the source");
    EXPECT_EQ(spawned[0]->Rotation(), 0.0f);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Lowrone has 3", "no item dropped", "HealthPotion has 0"}));

    log.Clear();
    Drops table;
    // Both entries are guaranteed and leave nothing for the rolls to pick, which makes the logged
    // lines the same on each run.
    table.DropsList = {Entry("Lowrone", 0, true), Entry("", 0, true)};
    table.TestDrop();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Lowrone has 0", "no item dropped"}));
}

// ---- Luck -------------------------------------------------------------------------------------

class LuckTest : public MineTest {};

TEST_F(LuckTest, LuckAddsRollsWhenItTriggersUnlessTheTableIgnoresIt)
{
    struct Case {
        bool ignoreLuck;
        int32_t luck;
        float luckChance;
        double extraRollsPerUse;
    };
    const Case cases[] = {
        {false, 2, 1.0f, 2.0},  // the draw lies in [0.01, 1]: below 1 all but never
        {false, 2, 0.0f, 0.0},
        {false, 3, 0.505f, 1.5},  // (0.505 - 0.01) / 0.99 = half the time
        {true, 5, 1.0f, 0.0},
    };
    for (const Case& c : cases) {
        // Each case sets both luck values anew, so nothing carries over from the one before.
        pm->Luck = c.luck;
        pm->LuckChance = c.luckChance;
        Drops table;
        table.itemsToDrop = 1;
        table.ignoreLuck = c.ignoreLuck;
        // A roll misses with a chance of 1 in 10000001. Even the 60000 or so rolls of the first
        // case are expected to lose far less than one result.
        table.DropsList = {Entry("Lowrone", 1e7f)};  // every roll drops: results count the rolls
        int results = 0;
        for (int i = 0; i < kUses; ++i) results += static_cast<int>(table.GetItems().size());
        // Subtracting 1 removes the table's own roll and leaves what luck added. Three extra rolls
        // half of the time average 1.5; their spread of 1.5 per use shrinks to about 0.011 over
        // 20000 uses, well inside the tolerance of 0.05.
        EXPECT_NEAR(static_cast<double>(results) / kUses - 1.0, c.extraRollsPerUse, 0.05)
            << "luck " << c.luck << " at " << c.luckChance << (c.ignoreLuck ? ", ignored" : "");
    }
}
