#pragma once
// Hands one argument to the parameterless constructor of a component being added in code.
#include <optional>

template <class A>
struct Arguments {
    /// The value for the constructor running now; none at any other time.
    static inline std::optional<A> First;
};
