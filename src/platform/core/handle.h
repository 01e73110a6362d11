#pragma once
// Generational handles to scene objects and components. A handle to something destroyed reads as
// none instead of dangling: the slot's generation moves on when its occupant goes.
#include <cstdint>
#include <functional>

namespace uv {

class Object;
class Component;

/// Identity of a scene object. Generation 0 is never used, so a default handle is none.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

/// Identity of a component.
struct ComponentId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ComponentId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

Object* ResolveObject(ObjectId id);
Component* ResolveComponent(ComponentId id);

/// A reference to a scene object that reads as none once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}  // NOLINT: none
    ObjectRef(Object* object);    // NOLINT: handles stand in for pointers
    ObjectRef(Object& object);    // NOLINT

    Object* Get() const { return ResolveObject(id_); }
    Object* operator->() const { return Get(); }
    Object& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
    ObjectId Id() const { return id_; }

private:
    ObjectId id_;
};

/// A reference to a component of type T that reads as none once the component or its object is
/// destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: none
    Ref(T* component);      // NOLINT: handles stand in for pointers

    T* Get() const { return static_cast<T*>(ResolveComponent(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    ComponentId Id() const { return id_; }

    /// Used by content loading, which knows the type from the field's declaration.
    static Ref FromId(ComponentId id)
    {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    ComponentId id_;
};

}  // namespace uv
