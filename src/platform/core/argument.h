#pragma once
// The optional argument of an operation called from content (event hooks, animation events).
#include <string>
#include <variant>

namespace uv {

using Argument = std::variant<std::monostate, bool, int, float, std::string>;

inline const char* ArgumentKind(const Argument& a)
{
    switch (a.index()) {
        case 0: return "nothing";
        case 1: return "a bool";
        case 2: return "an int";
        case 3: return "a float";
        default: return "a string";
    }
}

}  // namespace uv
