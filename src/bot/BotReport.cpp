#include "bot/BotReport.h"

#include <cstdio>

std::string FloorLine(const FloorTally& t)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "floor %d: %.1f s, rocks %d, enemies %d, health %d", t.floor, t.seconds, t.rocks,
                  t.enemies, t.health);
    return buf;
}

std::string SummaryLine(RunEnd end, int floor, int floorsDescended, double seconds)
{
    char buf[160];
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
        case RunEnd::TimeUp:
            std::snprintf(buf, sizeof buf, "the bot was on floor %d when time ran out (%d %s descended, %.1f s)", floor,
                          floorsDescended, floors, seconds);
            break;
    }
    return buf;
}
