#pragma once
// The lines the bot prints: one per floor left behind, one when a run ends, one when it is back at
// the base and one when it stops there.
#include <string>

struct FloorTally {
    int floor = 0;
    double seconds = 0;
    int rocks = 0;
    int enemies = 0;
    int health = 0;
};

/// "run R begins in biome B" when a run starts (B 1 or 2; "... in a boss arena" for 0).
std::string RunStartLine(int run, int biome);
/// "floor N: S s, rocks R, enemies E, health H" (seconds with one decimal).
std::string FloorLine(const FloorTally& tally);
/// How a run ended.
enum class RunEnd { TimeUp, Died, Bottom, GaveUp };
/// The end of a run: "the bot died on floor N", where the time ran out, the floor whose ladder
/// leads no further down, or the floor where the run was given up and why ("the bot gave up the
/// run on floor N (D floors descended, S s): health low, no potion"). Seconds are the run's own.
std::string SummaryLine(RunEnd end, int floor, int floorsDescended, double seconds, const char* why = "");
/// The end of a boss fight: "the bot beat the boss in S s with health H" or "the bot lost to the
/// boss after S s, the boss at B of M health".
std::string BossLine(bool won, double seconds, int health, int bossHealth, int bossMaxHealth);
/// "the bot is back at the base with G gold and C galactic coins (P gold picked up)".
std::string ArrivalLine(int gold, int galactic, int pickedUp);
/// "the bot has not moved for S s on floor N" ("... at the base" for floor 0).
std::string StillLine(double seconds, int floor);
/// "the bot stops at the base with G gold and C galactic coins after R runs (S s)", S the game's time.
std::string StopLine(int gold, int galactic, int runs, double seconds);
