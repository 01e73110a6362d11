/*
 * Holds content to fixed limits: a table gives the highest value of each field that counts things,
 * and ParseJson parses a text under a size cap and a nesting cap. For the nesting cap, a counting
 * builder sits between the parser's events and the library's own tree builder. When it refuses a
 * start event the parse stops, and ParseJson turns the flag it left into a ContentError.
 */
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

/// The parser's own tree builder, stopped when lists and objects nest past the cap. The tree it
/// leaves is freed without recursion by the JSON library; nothing else has walked it yet.
class CappedDomBuilder {
public:
    using Json = nlohmann::json;
    // The true lets the library's builder throw on a syntax error, so such an error leaves
    // ParseJson as an exception and not as a false return.
    explicit CappedDomBuilder(Json& out) : dom_(out, true) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    // Deeper runs first, so a level past the cap never reaches the tree builder.
    bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
    bool end_object()
    {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
    bool end_array()
    {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e)
    {
        return dom_.parse_error(at, token, e);
    }
    bool TooDeep() const { return tooDeep_; }

private:
    bool Deeper()
    {
        // Counts the containers open now, not all those seen, since the end events count down
        // again: 256 lists inside each other pass and the 257th opening bracket is refused.
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep_ = true;
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid for the whole run.
const CountCap* CountCapOf(std::string_view field)
{
    for (const CountCap& cap : kCountCaps) {
        if (field == cap.field) return &cap;
    }
    return nullptr;
}

nlohmann::json ParseJson(std::string_view text, const std::string& file)
{
    if (text.size() > kMaxFileBytes)
        throw ContentError(file, "", "the file has " + std::to_string(text.size()) + " bytes, more than the " +
                                         std::to_string(kMaxFileBytes) + " a content file may have");
    nlohmann::json out;
    CappedDomBuilder builder(out);
    // The return value can be ignored: syntax errors throw, and a stop for depth is recorded in
    // the builder.
    nlohmann::json::sax_parse(text, &builder);
    // Has to come before the return, because a stopped parse leaves only part of the tree in out.
    if (builder.TooDeep())
        throw ContentError(file, "", "lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return out;
}

}  // namespace uv::limits
