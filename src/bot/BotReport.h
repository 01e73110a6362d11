#pragma once
// The lines the bot prints: one per floor left behind and one when the run ends.
#include <string>

struct FloorTally {
    int floor = 0;
    double seconds = 0;
    int rocks = 0;
    int enemies = 0;
    int health = 0;
};

/// "floor N: S s, rocks R, enemies E, health H" (seconds with one decimal).
std::string FloorLine(const FloorTally& tally);
/// How a run ended.
enum class RunEnd { TimeUp, Died, Bottom };
/// The end of a run: "the bot died on floor N", where the time ran out, or the floor whose ladder
/// leads no further down.
std::string SummaryLine(RunEnd end, int floor, int floorsDescended, double seconds);
