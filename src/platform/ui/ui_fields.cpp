// The content forms of the interface's enumerations: their names as strings (or their numbers).
#include <string>
#include <utility>

#include "platform/ui/ui.h"

namespace uv {
namespace {

// Converts the interface's enumerations to and from JSON through one table of name and value pairs
// per type. ReadNamed and WriteNamed hold the shared logic, and a macro at the end binds each
// table to the FieldTraits of its enumeration. Reading takes a name or a row number, while writing
// prefers the name.
template <class E, size_t N>
void ReadNamed(const Json& j, E& out, FieldReader& r, const std::pair<const char*, E> (&names)[N])
{
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [name, value] : names) {
            if (s == name) {
                out = value;
                return;
            }
        }
    } else if (j.is_number_integer()) {
        // The number picks a row of the table, not an enumerator's underlying value. With two
        // rows, 0 and 1 are accepted and 2 falls through to the error, so reordering a table
        // changes what numeric content means.
        const long long v = j.get<long long>();
        if (v >= 0 && v < static_cast<long long>(N)) {
            out = names[v].second;
            return;
        }
    }
    // Reached for an unknown name, a number out of range or any other kind of JSON; `out` is left
    // untouched. For the render modes the text reads: one of "Overlay", "World".
    std::string expected = "one of ";
    for (size_t i = 0; i < N; ++i) expected += (i == 0 ? "\"" : ", \"") + std::string(names[i].first) + "\"";
    r.Fail(expected, j);
}

// A value with no row in the table is written as its underlying number rather than failing.
template <class E, size_t N>
OrderedJson WriteNamed(E v, const std::pair<const char*, E> (&names)[N])
{
    for (const auto& [name, value] : names) {
        if (value == v) return name;
    }
    return static_cast<int>(v);
}

// The strings are the exact, case-sensitive spellings matched in content, so renaming one stops
// content that uses the old name from being read.
const std::pair<const char*, CanvasRenderMode> kRenderModes[] = {{"Overlay", CanvasRenderMode::Overlay},
                                                                 {"World", CanvasRenderMode::World}};
const std::pair<const char*, CanvasScaleMode> kScaleModes[] = {
    {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
const std::pair<const char*, ScreenMatchMode> kMatchModes[] = {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                               {"Expand", ScreenMatchMode::Expand},
                                                               {"Shrink", ScreenMatchMode::Shrink}};
const std::pair<const char*, ImageType> kImageTypes[] = {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}};
const std::pair<const char*, FillMethod> kFillMethods[] = {
    {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
const std::pair<const char*, FillOrigin> kFillOrigins[] = {
    {"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}, {"Bottom", FillOrigin::Bottom}, {"Top", FillOrigin::Top}};
// Rows run left to right, then top to bottom, so the number 4 reads as MiddleCenter.
const std::pair<const char*, TextAlignment> kAlignments[] = {
    {"UpperLeft", TextAlignment::UpperLeft},     {"UpperCenter", TextAlignment::UpperCenter},
    {"UpperRight", TextAlignment::UpperRight},   {"MiddleLeft", TextAlignment::MiddleLeft},
    {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
    {"LowerLeft", TextAlignment::LowerLeft},     {"LowerCenter", TextAlignment::LowerCenter},
    {"LowerRight", TextAlignment::LowerRight}};

}  // namespace

// The table must be passed as the array itself, because its length is deduced from the type and
// bounds the accepted numbers.
#define UV_UI_NAMED_ENUM(Type, table)                                                                           \
    void FieldTraits<Type>::Read(const Json& j, Type& out, FieldReader& r) { ReadNamed(j, out, r, table); }     \
    OrderedJson FieldTraits<Type>::Write(Type v) { return WriteNamed(v, table); }

// A further enumeration needs both a table above and a line here, before the macro is undefined.
UV_UI_NAMED_ENUM(CanvasRenderMode, kRenderModes)
UV_UI_NAMED_ENUM(CanvasScaleMode, kScaleModes)
UV_UI_NAMED_ENUM(ScreenMatchMode, kMatchModes)
UV_UI_NAMED_ENUM(ImageType, kImageTypes)
UV_UI_NAMED_ENUM(FillMethod, kFillMethods)
UV_UI_NAMED_ENUM(FillOrigin, kFillOrigins)
UV_UI_NAMED_ENUM(TextAlignment, kAlignments)

#undef UV_UI_NAMED_ENUM

}  // namespace uv
