#include "platform/content/content_limits.h"

#include <array>

#include "platform/content/content_error.h"

namespace uv::limits {
namespace {

// Shipped values: PoolSize 40, StarSize 6, BulletsAmount 7, BulletsPerRound 8, RoundsToFire 1,
// BallsToSpawn 1, BombsToSpawn 4, MaxFloors 8, slots 12 to 100, itemsToDrop 3.
constexpr std::array<CountCap, 12> kCountCaps = {{
    {"PoolSize", 10000},
    {"StarSize", 10000},
    {"BulletsAmount", 1000},
    {"BulletsPerRound", 1000},
    {"RoundsToFire", 1000},
    {"BallsToSpawn", 1000},
    {"BombsToSpawn", 1000},
    {"MaxFloors", 1000},
    {"InvetorySlots", 10000},
    {"UnlockedSlots", 10000},
    {"ActiveSafeSlots", 10000},
    {"itemsToDrop", 1000},
}};

}  // namespace

const CountCap* CountCapOf(std::string_view field)
{
    for (const CountCap& cap : kCountCaps) {
        if (field == cap.field) return &cap;
    }
    return nullptr;
}

void CheckJsonText(std::string_view text, const std::string& file)
{
    if (text.size() > kMaxFileBytes)
        throw ContentError(file, "", "the file has " + std::to_string(text.size()) + " bytes, more than the " +
                                         std::to_string(kMaxFileBytes) + " a content file may have");
    int depth = 0;
    bool inString = false;
    size_t line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw ContentError(file, "line " + std::to_string(line),
                                   "lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') {
            // Unbalanced brackets are the parser's to report.
            if (depth > 0) --depth;
        }
    }
}

}  // namespace uv::limits
