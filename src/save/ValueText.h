#pragma once
// The text forms of single values in the save container:
//   string  the string itself             bool    "True" / "False" (read case-insensitively)
//   int     decimal digits, "-" if < 0    float   shortest exact decimal; read with "," taken as "."
//   Vec2    "(x, y)"                      Vec3    "(x, y, z)"
// Reading a vector drops the first and last character, splits the rest at "," and reads the first
// two (three) parts as floats, so "(1.00, 2.00)" and "(1.5, -2)" both read.
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "save/Status.h"

namespace Corvanel::Save {

class ValueText {
public:
    static std::string Write(std::string_view value) { return std::string(value); }
    static std::string Write(const char* value) { return std::string(value); }
    static std::string Write(bool value) { return value ? "True" : "False"; }
    static std::string Write(int value);
    static std::string Write(float value);
    static std::string Write(uv::Vec2 value);
    static std::string Write(uv::Vec3 value);

    // Each Read leaves `out` unchanged when the text is not in the expected form.
    static Status Read(std::string_view text, std::string& out);
    static Status Read(std::string_view text, bool& out);
    static Status Read(std::string_view text, int& out);
    static Status Read(std::string_view text, float& out);
    static Status Read(std::string_view text, uv::Vec2& out);
    static Status Read(std::string_view text, uv::Vec3& out);

    /// A float in the invariant form: optional surrounding white space, optional sign, digits with
    /// "." as the decimal point, optional exponent; also "Infinity", "-Infinity", "NaN".
    static bool ParseInvariantFloat(std::string_view text, float& out);
};

}  // namespace Corvanel::Save
