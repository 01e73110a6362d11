#pragma once
// When the bot gives a run up to keep what it carries, and when it drinks a health potion. A run
// given up goes back to the base through the pause menu with the bag whole; a death loses the
// general slots. The rules, in order:
//   - health at or under `lowHealth` with no health potion left: leave (the next hit may be the last);
//   - the ore carried sells, with what is in the purse, for the next pickaxe: leave and buy it;
//   - no room left in the general slots for more ore: leave;
//   - `floorsPerRun` floors gone down this run (0: no such limit): leave, once the new floor is entered.
// A potion is drunk when health is at or under `healBelow`, and on every new floor while health is
// short of the maximum by at least what a potion gives.

/// Why a run is given up.
enum class LeaveReason { Stay, LowHealth, Goal, BagFull, Floors };

struct RunRules {
    int lowHealth = 2;
    int healBelow = 4;
    int floorsPerRun = 6;
    /// Health one potion gives back.
    int potionHealth = 2;
};

/// What the bot sees of its run at one moment.
struct RunSnapshot {
    int health = 0;
    int maxHealth = 0;
    int potions = 0;
    /// Floors gone down since this run started.
    int floorsThisRun = 0;
    /// Gold the ore carried would sell for now, and the gold in the purse.
    int oreValue = 0;
    int gold = 0;
    /// The price of the next pickaxe on offer (0: none known or none better).
    int goalPrice = 0;
    bool bagFull = false;
    /// True on the first frames of a floor just entered.
    bool newFloor = false;
};

LeaveReason ShouldLeave(const RunRules& rules, const RunSnapshot& run);
/// True when a potion should be drunk now (the bot must hold one).
bool ShouldHeal(const RunRules& rules, const RunSnapshot& run);
/// "health low, no potion", "enough ore for the next pickaxe", "bag full", "floors done".
const char* LeaveText(LeaveReason reason);
