#pragma once
// When the bot stops playing on its own, back at the base after a store visit: after a number of
// runs ("runs=N"), or once the pickaxe in hand is of a tier ("pickaxe=T"). Without a rule it plays
// until the game's time ends.
#include <optional>
#include <string>

struct StopRule {
    /// Runs to play (0: no limit).
    int runs = 0;
    /// The pickaxe tier to reach (0: none).
    int pickaxeTier = 0;

    /// True once the bot, at the base, is done: `runsDone` runs played, `tier` in hand.
    bool Done(int runsDone, int tier) const
    {
        return (runs > 0 && runsDone >= runs) || (pickaxeTier > 0 && tier >= pickaxeTier);
    }
};

/// Reads "runs=N" or "pickaxe=T" (N and T whole numbers from 1); none, and `error` saying why, else.
std::optional<StopRule> ParseStopRule(const std::string& text, std::string& error);
