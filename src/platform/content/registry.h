#pragma once
// The registries of component and data-asset types that content may name.
//
//   class Door : public uv::Component { ... template <class V> void fields(V& v) {...}
//       static void operations(uv::Operations<Door>& ops) { ops.Add("Open", &Door::Open); } };
//   UV_REGISTER_COMPONENT(Door);   // in door.cpp
//
// Operations are what event hooks and animation events may call by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/fields.h"
#include "platform/core/argument.h"
#include "platform/core/component.h"

namespace uv {

using Operation = std::function<void(Component&, const Argument&)>;

/// The table of operations a component type publishes to content.
template <class T>
class Operations {
public:
    void Add(const std::string& name, void (T::*fn)())
    {
        table_[name] = [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); };
    }
    void Add(const std::string& name, void (T::*fn)(bool)) { AddTyped<bool>(name, fn); }
    void Add(const std::string& name, void (T::*fn)(int)) { AddTyped<int>(name, fn); }
    void Add(const std::string& name, void (T::*fn)(float)) { AddTyped<float>(name, fn); }
    void Add(const std::string& name, void (T::*fn)(std::string)) { AddTyped<std::string>(name, fn); }
    void Add(const std::string& name, void (T::*fn)(const std::string&))
    {
        table_[name] = [fn, name](Component& c, const Argument& a) {
            if (const auto* v = std::get_if<std::string>(&a)) (static_cast<T&>(c).*fn)(*v);
            else Mismatch(name, "a string", a);
        };
    }
    std::map<std::string, Operation>& Table() { return table_; }

private:
    template <class A, class Fn>
    void AddTyped(const std::string& name, Fn fn)
    {
        table_[name] = [fn, name](Component& c, const Argument& a) {
            if (const auto* v = std::get_if<A>(&a)) {
                (static_cast<T&>(c).*fn)(*v);
            } else if constexpr (std::is_same_v<A, float>) {
                // Whole numbers in content are fine where a float is wanted.
                if (const auto* i = std::get_if<int>(&a)) (static_cast<T&>(c).*fn)(static_cast<float>(*i));
                else Mismatch(name, "a float", a);
            } else {
                Mismatch(name, "another argument", a);
            }
        };
    }
    static void Mismatch(const std::string& name, const char* wanted, const Argument& got);
    std::map<std::string, Operation> table_;
};

void LogOperationMismatch(const std::string& name, const char* wanted, const Argument& got);

template <class T>
void Operations<T>::Mismatch(const std::string& name, const char* wanted, const Argument& got)
{
    LogOperationMismatch(name, wanted, got);
}

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    void (*read)(Component&, FieldReader&) = nullptr;
    OrderedJson (*write)(const Component&) = nullptr;
    std::map<std::string, Operation> operations;
    /// Calls an operation by name; false (with a log line) when the type has no such operation.
    bool Call(Component& c, const std::string& operation, const Argument& argument) const;
};

/// Every component type content may name, under its name. A name belongs to the first type
/// registered under it: a second type under a taken name is refused with an error naming both.
class ComponentRegistry {
public:
    /// Adds a type; false (with an error line naming both types) when its name belongs to another
    /// type. Adding the same type under the same name again changes nothing.
    static bool Add(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const Component& component);
    static std::vector<std::string> Names();
    /// True when some registered type has an operation of this name.
    static bool AnyHasOperation(const std::string& operation);

    template <class T>
    static bool Register(const char* name)
    {
        ComponentType t;
        t.name = name;
        t.type = typeid(T);
        t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.read = [](Component& c, FieldReader& r) {
            if constexpr (HasFields<T>) static_cast<T&>(c).fields(r);
            else (void)c, (void)r;
        };
        t.write = [](const Component& c) -> OrderedJson {
            if constexpr (HasFields<T>) return WriteRecord(static_cast<const T&>(c));
            else return OrderedJson::object();
        };
        if constexpr (requires(Operations<T>& ops) { T::operations(ops); }) {
            Operations<T> ops;
            T::operations(ops);
            t.operations = std::move(ops.Table());
        }
        return Add(std::move(t));
    }
};

/// Base of every data asset: an authored record loaded once and shared by reference.
class Asset {
public:
    virtual ~Asset() = default;
    /// The content path it was loaded from ("" for assets made in code).
    std::string assetPath;
};

struct AssetType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Asset>()> create;
    void (*read)(Asset&, FieldReader&) = nullptr;
};

/// Every data-asset type content may name; a taken name is refused as in `ComponentRegistry`.
class AssetRegistry {
public:
    /// Adds a type; false (with an error line naming both types) when its name belongs to another type.
    static bool Add(AssetType type);
    static const AssetType* Find(std::string_view name);

    template <class T>
    static bool Register(const char* name)
    {
        AssetType t;
        t.name = name;
        t.type = typeid(T);
        t.create = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
        t.read = [](Asset& a, FieldReader& r) { static_cast<T&>(a).fields(r); };
        return Add(std::move(t));
    }
};

}  // namespace uv

#define UV_CONCAT_INNER(a, b) a##b
#define UV_CONCAT(a, b) UV_CONCAT_INNER(a, b)
/// Makes a component type available to content under its class name.
#define UV_REGISTER_COMPONENT(T) \
    [[maybe_unused]] static const bool UV_CONCAT(uv_component_registered_, __COUNTER__) = ::uv::ComponentRegistry::Register<T>(#T)
/// Makes a data-asset type available to content under its class name.
#define UV_REGISTER_ASSET(T) \
    [[maybe_unused]] static const bool UV_CONCAT(uv_asset_registered_, __COUNTER__) = ::uv::AssetRegistry::Register<T>(#T)
