/*
 * Turns strings and floats into JSON text and parses JSON text back, keeping no state between
 * calls. Output is appended to a string: Quote goes through AppendString, which asks
 * Utf8SequenceLength how many bytes to copy at a time, and AppendFloat hands ordinary numbers to
 * ShortestFloat. Both parse functions share ParseCapped, which turns the JSON library's exceptions
 * into failed Results.
 */
#include "save/JsonText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Corvanel::Save {
namespace {

struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("too deep") {}
};

template <class Json>
Result<Json> ParseCapped(std::string_view text, int maxDepth)
{
    using Event = typename Json::parse_event_t;
    try {
        // A callback that returned false would only drop the value and let the parse go on, so the
        // limit throws instead. With maxDepth 64 the outermost container arrives with depth 0 and
        // the 64th with 63; the 65th, at 64, throws.
        return Json::parse(text, [maxDepth](int depth, Event event, Json&) {
            // `depth` counts the containers around the one that starts here.
            if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth)
                throw TooDeep();
            return true;
        });
    } catch (const TooDeep&) {
        return Result<Json>::Error("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text around the fault; give only its position.
        return Result<Json>::Error("not valid JSON (stopped at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::out_of_range&) {
        return Result<Json>::Error("a number in the JSON is too large for a float");
    } catch (const nlohmann::json::exception&) {
        return Result<Json>::Error("not valid JSON");
    }
}

}  // namespace

Result<SaveJson> JsonText::Parse(std::string_view text, int maxDepth)
{
    return ParseCapped<SaveJson>(text, maxDepth);
}

Result<nlohmann::ordered_json> JsonText::ParseOrdered(std::string_view text, int maxDepth)
{
    return ParseCapped<nlohmann::ordered_json>(text, maxDepth);
}

// The first byte fixes the length and the range allowed for the second. A character cut short by
// the end of `s` gives 0, because cont checks the index before it reads.
std::size_t JsonText::Utf8SequenceLength(std::string_view s)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < s.size() && byte(i) >= lo && byte(i) <= hi;
    };
    if (s.empty()) return 0;
    unsigned char b = byte(0);
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    // E0 needs at least A0 next: E0 80 80 would be an overlong U+0000.
    if (b == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    // Past 9F the second byte would make a surrogate: ED A0 80 is U+D800.
    if (b == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (b == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    // F4 90 80 80 would be U+110000, one past the last code point.
    if (b == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

void JsonText::AppendString(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t n = Utf8SequenceLength(text.substr(i));
            if (n == 0) {
                // Only one byte is skipped, so reading picks up again at the next valid character:
                // E2 82 41 becomes two U+FFFD and then A.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

std::string JsonText::Quote(std::string_view text)
{
    std::string out;
    AppendString(out, text);
    return out;
}

std::string JsonText::ShortestFloat(float value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // 64 characters hold every float
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, end);
}

// The special values are tested first, since ShortestFloat would write them as bare inf or nan,
// which JSON does not allow. A whole float gets no decimal point: 1.0f is written as 1 and parsed
// as an integer, which RecordReader::ReadFloat accepts.
void JsonText::AppendFloat(std::string& out, float value)
{
    if (std::isnan(value)) {
        out += "\"NaN\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else if (value == 0 && std::signbit(value)) {
        out += "-0.0";  // "-0" would read back as the integer 0 and lose its sign
    } else {
        out += ShortestFloat(value);
    }
}

}  // namespace Corvanel::Save
