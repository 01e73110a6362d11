/*
 * Turns single values into their save text and back. Numbers are parsed with std::from_chars,
 * which ignores the process locale, so a save reads the same on every system. Each reader parses
 * into a local and assigns the caller's variable only once the whole text has been accepted. The
 * vector readers split at commas and pass each part to ParseInvariantFloat, while the plain float
 * reader first turns commas into points and then uses the same parser.
 */
#include "save/ValueText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "save/JsonText.h"

namespace Corvanel::Save {
namespace {

// The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
// Unlike std::isspace this depends on no locale and accepts negative char values.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// NUL characters are dropped at the end only, also when mixed with white space; a leading NUL
// stays and makes the number parsers fail.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsSpace(s.back()) || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// Folds the ASCII letters only; bytes of multi-byte characters must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// Writes a vector component; vectors keep full precision so that a position survives a save.
void AppendComponent(std::string& out, float v)
{
    // NaN and the infinities are spelled out here in words that ParseInvariantFloat reads back, so
    // ShortestFloat gets finite values only.
    if (std::isnan(v)) {
        out += "NaN";
    } else if (std::isinf(v)) {
        out += v > 0 ? "Infinity" : "-Infinity";
    } else {
        out += JsonText::ShortestFloat(v);
    }
}

// Splits a vector text into its parts, after dropping its first and last character.
bool VectorParts(std::string_view text, std::size_t count, std::vector<float>& parts)
{
    // With fewer than two characters, size() - 2 below would wrap around to a huge length.
    if (text.size() < 2) return false;
    std::string_view inner = text.substr(1, text.size() - 2);
    parts.clear();
    while (parts.size() < count) {
        std::size_t comma = inner.find(',');
        float v = 0;
        // When no comma is left, substr(0, npos) takes the rest as the last part. This must not be
        // the float Read, which would take a comma for a decimal point.
        if (!ValueText::ParseInvariantFloat(inner.substr(0, comma), v)) return false;
        parts.push_back(v);
        if (comma == std::string_view::npos) break;
        inner.remove_prefix(comma + 1);
    }
    // "(1)" read for two parts stops after one and fails here; "(1, 2, 3)" read for two gives 1
    // and 2 and ignores the rest.
    return parts.size() == count;
}

Status Wrong(std::string_view expected)
{
    return Status::Error("value is not " + std::string(expected));
}

}  // namespace

std::string ValueText::Write(int value)
{
    return std::to_string(value);
}

std::string ValueText::Write(float value)
{
    std::string out;
    AppendComponent(out, value);
    return out;
}

std::string ValueText::Write(uv::Vec2 value)
{
    std::string out = "(";
    AppendComponent(out, value.x);
    out += ", ";
    AppendComponent(out, value.y);
    out += ')';
    return out;
}

std::string ValueText::Write(uv::Vec3 value)
{
    std::string out = "(";
    AppendComponent(out, value.x);
    out += ", ";
    AppendComponent(out, value.y);
    out += ", ";
    AppendComponent(out, value.z);
    out += ')';
    return out;
}

Status ValueText::Read(std::string_view text, std::string& out)
{
    out.assign(text);
    return Status::Ok();
}

Status ValueText::Read(std::string_view text, bool& out)
{
    std::string_view t = Trim(text);
    if (EqualsNoCase(t, "true")) {
        out = true;
    } else if (EqualsNoCase(t, "false")) {
        out = false;
    } else {
        return Wrong("True or False");
    }
    return Status::Ok();
}

Status ValueText::Read(std::string_view text, int& out)
{
    std::string_view t = Trim(text);
    // std::from_chars takes no leading '+', so it is removed here. The check after it is needed
    // because "+-5" would otherwise go on as "-5" and be accepted.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return Wrong("a 32-bit integer");
    }
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "12a" stops at the 'a', so end is not the end of the text; "2147483648" sets ec because it
    // does not fit in an int.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return Wrong("a 32-bit integer");
    out = v;
    return Status::Ok();
}

bool ValueText::ParseInvariantFloat(std::string_view text, float& out)
{
    std::string_view t = Trim(text);
    bool negative = false;
    // The sign is taken off first so that the words below match with or without it.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return false;
    if (EqualsNoCase(t, "infinity") || EqualsNoCase(t, "inf") || t == "\xE2\x88\x9E") {  // also the sign ∞
        out = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    if (EqualsNoCase(t, "nan")) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    // Only plain decimal numbers from here on (no second sign, no hexadecimal, no "nan(...)").
    char first = t.front();
    if (!((first >= '0' && first <= '9') || first == '.')) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // A number too large for a float, such as "1e50", is an error here and does not become
    // infinity.
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    out = negative ? -v : v;
    return true;
}

Status ValueText::Read(std::string_view text, float& out)
{
    // Some players' systems write a decimal comma; every comma is read as the decimal point.
    std::string t(text);
    // "1,5" becomes "1.5" and reads as 1.5; "1,234.5" becomes "1.234.5", where parsing stops at
    // the second point, so the text is refused.
    for (char& c : t) {
        if (c == ',') c = '.';
    }
    float v = 0;
    if (!ParseInvariantFloat(t, v)) return Wrong("a float");
    out = v;
    return Status::Ok();
}

Status ValueText::Read(std::string_view text, uv::Vec2& out)
{
    std::vector<float> parts;
    if (!VectorParts(text, 2, parts)) return Wrong("a 2-vector \"(x, y)\"");
    out = uv::Vec2{parts[0], parts[1]};
    return Status::Ok();
}

Status ValueText::Read(std::string_view text, uv::Vec3& out)
{
    std::vector<float> parts;
    if (!VectorParts(text, 3, parts)) return Wrong("a 3-vector \"(x, y, z)\"");
    out = uv::Vec3{parts[0], parts[1], parts[2]};
    return Status::Ok();
}

}  // namespace Corvanel::Save
