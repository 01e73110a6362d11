#pragma once
// The world's components by type: one list per concrete type, in order of addition. A look-up for
// a type T (a base class or an interface included) learns once which lists hold a T and then reads
// only those, instead of casting every component in the world.
#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace uv {

class Component;

class ComponentIndex {
public:
    /// True when the component is of the type asked for (a dynamic_cast to it succeeds).
    using Test = bool (*)(Component&);

    /// Lists a component under its concrete type (called once its construction is complete).
    void Add(Component& c);
    /// Takes a component out of its list (it is about to be freed).
    void Remove(Component& c);
    /// Every listed component of the type that `test` checks for, in order of addition; only the
    /// active and enabled ones unless `includeInactive`. Valid until the next call.
    const std::vector<Component*>& Collect(std::type_index asked, Test test, bool includeInactive) const;

private:
    struct Member {
        uint64_t serial;
        Component* component;
    };
    struct TypeList {
        std::vector<Member> members;  // in order of addition
    };
    struct Query {
        size_t seen = 0;                 // lists whose type has been checked (or is still unsure)
        std::vector<uint32_t> lists;     // those of a type that is the one asked for
        std::vector<uint32_t> unsure;    // empty when checked: checked again once they hold one
    };
    const Query& Matching(std::type_index asked, Test test) const;

    std::unordered_map<std::type_index, uint32_t> listOf_;
    std::vector<TypeList> lists_;
    mutable std::unordered_map<std::type_index, Query> queries_;
    mutable std::vector<Member> merged_;
    mutable std::vector<Component*> found_;
};

}  // namespace uv
