#pragma once
// Enumerations that content may write by name. The header that declares an enumeration lists its
// names once, beside it (the list has to be visible wherever a field of the type is read):
//
//   namespace uv {
//   template <>
//   struct EnumNames<OreType> {
//       static constexpr EnumName<OreType> kNames[] = {{"Lowrone", OreType::Lowrone}, {"Sillium",
//       OreType::Sillium}};
//   };
//   }
//
// A field of such a type then reads "Sillium" as well as 1 (so files written with numbers keep
// loading); an unknown name is a ContentError naming the file, the field and the accepted names.
// Records still write the number, so saved files keep their form.
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace uv {

/// One name of an enumeration's value.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

/// Specialised for each enumeration with names: `static constexpr EnumName<E> kNames[]`.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    std::size(EnumNames<E>::kNames);
};

/// The value called `name` (exact, case-sensitive), or none.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name)
{
    for (const auto& entry : EnumNames<E>::kNames) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

/// The name of `value`, or "" when it has none.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value)
{
    for (const auto& entry : EnumNames<E>::kNames) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

/// The accepted names for a message: "\"Small\", \"Big\"".
template <NamedEnum E>
std::string EnumNameList()
{
    std::string out;
    for (const auto& entry : EnumNames<E>::kNames) {
        if (!out.empty()) out += ", ";
        out += "\"";
        out += entry.name;
        out += "\"";
    }
    return out;
}

}  // namespace uv
