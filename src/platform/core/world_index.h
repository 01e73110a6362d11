#pragma once
// The world's components by type: one list per concrete type, in order of addition. A look-up for
// a type T (a base class or an interface included) learns once which lists hold a T and then reads
// only those, instead of casting every component in the world.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace uv {

class Component;

class ComponentIndex {
public:
    /// True when the component is of the type looked for (ComponentTypes::Is).
    using Test = bool (*)(const Component&);

    /// Lists a component under its concrete type (its number is set).
    void Add(Component& c);
    /// Takes a component out of its list (it is about to be freed).
    void Remove(Component& c);
    /// Every listed component of the type looked for under the number `sought`, which `test`
    /// checks for, in order of addition; only the active and enabled ones unless
    /// `includeInactive`. Valid until the next call.
    const std::vector<Component*>& Collect(uint32_t sought, Test test, bool includeInactive) const;

private:
    struct Member {
        uint64_t serial;
        Component* component;
    };
    struct Query {
        size_t seen = 0;               // lists whose type has been checked (or is still unsure)
        std::vector<uint32_t> lists;   // those of a type that is the one looked for
        std::vector<uint32_t> unsure;  // empty when checked: checked again once they hold one
    };
    const Query& Matching(uint32_t sought, Test test) const;

    /// By the number of the concrete type.
    std::vector<std::vector<Member>> lists_;
    mutable std::vector<Query> queries_;
    mutable std::vector<Member> merged_;
    mutable std::vector<Component*> found_;
};

}  // namespace uv
