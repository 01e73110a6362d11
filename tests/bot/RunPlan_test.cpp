// When the bot gives a run up to keep its ore, and when it drinks a potion: the rules in their order.
#include <gtest/gtest.h>

#include "bot/RunPlan.h"

namespace {

// Both tests start from this run and overwrite single fields, so a failing case points at the
// field it changed. Ore and purse make 60 + 20 = 80 against a price of 250, well short of the
// goal. The bag and new-floor flags keep their defaults here, and the first case expects Stay with
// them.
RunSnapshot Healthy()
{
    RunSnapshot run;
    run.health = 10;
    run.maxHealth = 10;
    run.potions = 1;
    run.floorsThisRun = 1;
    run.oreValue = 60;
    run.gold = 20;
    run.goalPrice = 250;
    return run;
}

TEST(RunPlan, LeaveRulesTakeTheirTurnsInOrder)
{
    RunRules rules;
    rules.lowHealth = 3;
    rules.floorsPerRun = 4;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; a change can
        // reach only the snapshot it is handed.
        void (*change)(RunSnapshot&);
        LeaveReason want;
    };
    // The goal is met at equality: ore 230 plus gold 20 is exactly 250, while 229 gives 249 and
    // the run goes on. With no ore there is nothing to bring home, so 300 gold alone does not end
    // it. The floor rule needs both the count of 4 and the arrival on a new floor.
    const Case cases[] = {
        {"healthy with room and far from the goal", [](RunSnapshot&) {}, LeaveReason::Stay},
        {"low health with a potion drinks instead", [](RunSnapshot& r) { r.health = 3; }, LeaveReason::Stay},
        {"low health without a potion", [](RunSnapshot& r) { r.health = 3, r.potions = 0; }, LeaveReason::LowHealth},
        {"one point above low health", [](RunSnapshot& r) { r.health = 4, r.potions = 0; }, LeaveReason::Stay},
        {"ore and purse just pay for the pickaxe", [](RunSnapshot& r) { r.oreValue = 230; }, LeaveReason::Goal},
        {"one gold short", [](RunSnapshot& r) { r.oreValue = 229; }, LeaveReason::Stay},
        {"the purse alone pays, no ore to sell", [](RunSnapshot& r) { r.oreValue = 0, r.gold = 300; }, LeaveReason::Stay},
        {"no pickaxe known to save for", [](RunSnapshot& r) { r.goalPrice = 0, r.oreValue = 900; }, LeaveReason::Stay},
        {"a dying run with the goal met says low health",
         [](RunSnapshot& r) { r.health = 1, r.potions = 0, r.oreValue = 400; }, LeaveReason::LowHealth},
        {"bag full", [](RunSnapshot& r) { r.bagFull = true; }, LeaveReason::BagFull},
        {"floors done, on the new floor", [](RunSnapshot& r) { r.floorsThisRun = 4, r.newFloor = true; },
         LeaveReason::Floors},
        {"floors done, but not just arrived", [](RunSnapshot& r) { r.floorsThisRun = 4; }, LeaveReason::Stay},
        {"fewer floors on a new floor", [](RunSnapshot& r) { r.floorsThisRun = 3, r.newFloor = true; }, LeaveReason::Stay},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one change from leaking into the next.
        RunSnapshot run = Healthy();
        c.change(run);
        EXPECT_EQ(ShouldLeave(rules, run), c.want) << c.name;
    }
    RunRules endless;
    // Zero switches the floor rule off, so even 40 floors and a new floor do not end the run.
    endless.floorsPerRun = 0;
    RunSnapshot deep = Healthy();
    deep.floorsThisRun = 40;
    deep.newFloor = true;
    EXPECT_EQ(ShouldLeave(endless, deep), LeaveReason::Stay) << "no floor limit";
}

TEST(RunPlan, APotionIsDrunkWhenLowOrOnANewFloorWhenItHelps)
{
    RunRules rules;
    rules.healBelow = 4;
    rules.potionHealth = 2;
    struct Case {
        int health;
        int potions;
        bool newFloor;
        bool want;
    };
    // Off a new floor the limit is inclusive: health 4 drinks, 5 does not. On a new floor the
    // potion must fit whole: 8 + 2 reaches the maximum of 10, but 9 + 2 would waste a point.
    // Health 0 drinks nothing, though a potion is there.
    for (const Case& c : {Case{4, 1, false, true}, Case{5, 1, false, false}, Case{4, 0, false, false},
                          Case{8, 1, true, true}, Case{9, 1, true, false}, Case{10, 1, true, false},
                          Case{0, 1, false, false}}) {
        RunSnapshot run = Healthy();
        run.health = c.health;
        run.potions = c.potions;
        run.newFloor = c.newFloor;
        EXPECT_EQ(ShouldHeal(rules, run), c.want)
            << "health " << c.health << ", potions " << c.potions << (c.newFloor ? ", new floor" : "");
    }
}

}  // namespace
