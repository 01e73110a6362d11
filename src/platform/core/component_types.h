#pragma once
// Which component types are which. Every concrete component type gets a number (the same in every
// world), and so does every type looked for (GetComponent<T>, FindAll<T>); whether a concrete type
// is a T is learnt from one dynamic_cast for the pair and read from a table from then on.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace uv {

class Component;

class ComponentTypes {
public:
    /// The number of a concrete component type, given on first use (0 is never given).
    static uint32_t Number(const std::type_info& type);
    /// The number of a type looked for.
    template <class T>
    static uint32_t Sought()
    {
        static const uint32_t n = NewSought();
        return n;
    }
    /// True when `c` is a T, as dynamic_cast<T*> would say.
    template <class T>
    static bool Is(const Component& c);
    /// `c`, known to be a T, as a T.
    template <class T>
    static T* As(Component* c)
    {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }

private:
    static uint32_t NewSought();
    static bool Learn(uint32_t sought, uint32_t type, bool is);
    /// [sought][type]: 0 not known yet, 1 a T, -1 not one.
    static inline std::vector<std::vector<int8_t>> table_;
};

}  // namespace uv
