#pragma once
// Saved records are plain structures that list their fields once:
//
//     struct Example {
//         int PlayerIndex = 0;
//         std::string PlayerTag;
//         template <class V> void fields(V& v) { v("PlayerIndex", PlayerIndex); v("PlayerTag", PlayerTag); }
//     };
//
// The record JSON writer and reader are visitors over that list. Field types they know: int, float,
// bool, std::string, uv::Vec2, uv::Vec3, enumerations (stored as their 32-bit integer value),
// std::vector of any of these, and nested records.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"

namespace Corvanel::Save {

namespace detail {
// Accepts any field; used only to ask whether a type lists its fields.
struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&)
    {
    }
};

template <class T>
struct IsVector : std::false_type {
};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
};
}  // namespace detail

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, detail::FieldProbe& probe)
{
    t.fields(probe);
};

/// Enumerations are stored as 32-bit integers, so their values must fit one.
template <class T>
concept SavedEnum = std::is_enum_v<T> && sizeof(T) <= 4;

template <class T>
concept SavedScalar = std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, bool> ||
    std::same_as<T, std::string> || std::same_as<T, uv::Vec2> || std::same_as<T, uv::Vec3> || SavedEnum<T>;

template <class T>
concept SavedField = SavedScalar<T> || Record<T> ||
    (detail::IsVector<T>::value && (SavedScalar<typename T::value_type> || Record<typename T::value_type>));

}  // namespace Corvanel::Save
