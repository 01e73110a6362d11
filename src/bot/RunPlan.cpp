/*
 * Pure decisions on a snapshot of the run: nothing is remembered between calls, and the first
 * matching reason to leave wins.
 */
#include "bot/RunPlan.h"

LeaveReason ShouldLeave(const RunRules& rules, const RunSnapshot& run)
{
    if (run.health <= rules.lowHealth && run.potions == 0) return LeaveReason::LowHealth;
    // Ore must be part of the sum: a purse that already covers the price is no reason to leave.
    if (run.goalPrice > 0 && run.oreValue > 0 && run.gold + run.oreValue >= run.goalPrice) return LeaveReason::Goal;
    if (run.bagFull) return LeaveReason::BagFull;
    if (rules.floorsPerRun > 0 && run.newFloor && run.floorsThisRun >= rules.floorsPerRun) return LeaveReason::Floors;
    return LeaveReason::Stay;
}

bool ShouldHeal(const RunRules& rules, const RunSnapshot& run)
{
    if (run.potions <= 0 || run.health <= 0 || run.health >= run.maxHealth) return false;
    if (run.health <= rules.healBelow) return true;
    // With a maximum of 10 and potions of 2, health 8 drinks on a new floor, but 9 would waste
    // half.
    return run.newFloor && run.maxHealth - run.health >= rules.potionHealth;
}

const char* LeaveText(LeaveReason reason)
{
    switch (reason) {
    case LeaveReason::Stay: return "staying";
    case LeaveReason::LowHealth: return "health low, no potion";
    case LeaveReason::Goal: return "enough ore for the next pickaxe";
    case LeaveReason::BagFull: return "bag full";
    case LeaveReason::Floors: return "floors done";
    }
    return "";
}
