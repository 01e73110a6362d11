/*
 * Builds the bot's report lines as strings and prints nothing itself. Each function formats into a
 * local buffer with `snprintf`, which cuts a text that is too long instead of writing past the
 * end, and returns a copy, so the caller owns the result.
 */
#include "bot/BotReport.h"

#include <cstdio>

std::string RunStartLine(int run, int biome)
{
    char buf[64];
    // Zero or less stands for a boss arena, and the number is then left out of the line.
    if (biome > 0) {
        std::snprintf(buf, sizeof buf, "run %d begins in biome %d", run, biome);
    } else {
        std::snprintf(buf, sizeof buf, "run %d begins in a boss arena", run);
    }
    return buf;
}

std::string FloorLine(const FloorTally& t)
{
    char buf[160];
    // Seconds are rounded to one decimal: 12.34 prints as 12.3.
    std::snprintf(buf, sizeof buf, "floor %d: %.1f s, rocks %d, enemies %d, health %d", t.floor, t.seconds, t.rocks,
                  t.enemies, t.health);
    return buf;
}

std::string SummaryLine(RunEnd end, int floor, int floorsDescended, double seconds, const char* why)
{
    char buf[160];
    // Only exactly one floor takes the singular, so none reads "0 floors descended".
    const char* floors = floorsDescended == 1 ? "floor" : "floors";
    switch (end) {
        case RunEnd::Died:
            std::snprintf(buf, sizeof buf, "the bot died on floor %d (%d %s descended, %.1f s)", floor, floorsDescended,
                          floors, seconds);
            break;
        case RunEnd::Bottom:
            std::snprintf(buf, sizeof buf, "the bot reached the bottom of the biome on floor %d (%d %s descended, %.1f s)",
                          floor, floorsDescended, floors, seconds);
            break;
        // The one ending that prints `why`, which must not be null here; the other endings ignore
        // it.
        case RunEnd::GaveUp:
            std::snprintf(buf, sizeof buf, "the bot gave up the run on floor %d (%d %s descended, %.1f s): %s", floor,
                          floorsDescended, floors, seconds, why);
            break;
        case RunEnd::TimeUp:
            std::snprintf(buf, sizeof buf, "the bot was on floor %d when time ran out (%d %s descended, %.1f s)", floor,
                          floorsDescended, floors, seconds);
            break;
    }
    return buf;
}

std::string BossLine(bool won, double seconds, int health, int bossHealth, int bossMaxHealth)
{
    char buf[160];
    // A win reports the player's health and a loss the boss's, so the numbers of the other case go
    // unused.
    if (won) {
        std::snprintf(buf, sizeof buf, "the bot beat the boss in %.1f s with health %d", seconds, health);
    } else {
        std::snprintf(buf, sizeof buf, "the bot lost to the boss after %.1f s, the boss at %d of %d health", seconds,
                      bossHealth, bossMaxHealth);
    }
    return buf;
}

std::string ArrivalLine(int gold, int galactic, int pickedUp)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "the bot is back at the base with %d gold and %d galactic coins (%d gold picked up)",
                  gold, galactic, pickedUp);
    return buf;
}

std::string StopLine(int gold, int galactic, int runs, double seconds)
{
    char buf[160];
    // The plural follows the count: 1 gives "after 1 run", 0 and 2 give "runs".
    std::snprintf(buf, sizeof buf, "the bot stops at the base with %d gold and %d galactic coins after %d %s (%.1f s)",
                  gold, galactic, runs, runs == 1 ? "run" : "runs", seconds);
    return buf;
}

std::string StillLine(double seconds, int floor)
{
    char buf[96];
    // Floor 0 or below means the base. Seconds are rounded to whole ones here, so 7.6 prints as 8.
    if (floor > 0) {
        std::snprintf(buf, sizeof buf, "the bot has not moved for %.0f s on floor %d", seconds, floor);
    } else {
        std::snprintf(buf, sizeof buf, "the bot has not moved for %.0f s at the base", seconds);
    }
    return buf;
}
