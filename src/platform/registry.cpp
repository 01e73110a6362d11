/*
 * Keeps the tables through which component and asset types are looked up by name. Component
 * descriptions sit in one map keyed by name, and a second map leads from a C++ type to that name,
 * so a lookup by instance takes two steps. Both are filled together by one Add and must agree.
 */
#include "platform/registry.h"

#include <algorithm>

#include "platform/log.h"

namespace uv {
namespace {
// Function-local statics: registration runs during static initialisation of other files.
std::map<std::string, ComponentType, std::less<>>& Components()
{
    // Built on the first call, so a registration that runs before this file's own statics still
    // finds a live map. The transparent comparator lets Find search by string_view without making
    // a string.
    static std::map<std::string, ComponentType, std::less<>> m;
    return m;
}
std::map<std::type_index, std::string>& ComponentsByType()
{
    static std::map<std::type_index, std::string> m;
    return m;
}
std::map<std::string, AssetType, std::less<>>& Assets()
{
    static std::map<std::string, AssetType, std::less<>> m;
    return m;
}
}  // namespace

void LogOperationMismatch(const std::string& name, const char* wanted, const Argument& got)
{
    log::Error("operation '" + name + "' wants " + wanted + ", got " + ArgumentKind(got));
}

bool ComponentType::Call(Component& c, const std::string& operation, const Argument& argument) const
{
    auto it = operations.find(operation);
    if (it == operations.end()) {
        log::Error("component " + name + " has no operation '" + operation + "'");
        return false;
    }
    // True means the operation was found and called; the handler's own outcome is not reported.
    it->second(c, argument);
    return true;
}

void ComponentRegistry::Add(ComponentType type)
{
    // Must come before the move below, which empties type. Adding a name again replaces its entry
    // in place.
    ComponentsByType()[type.type] = type.name;
    Components()[type.name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name)
{
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(const Component& component)
{
    // typeid gives the dynamic type, matched exactly: a class derived from a registered one is not
    // found through its base.
    auto it = ComponentsByType().find(typeid(component));
    return it == ComponentsByType().end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names()
{
    std::vector<std::string> out;
    for (const auto& [name, t] : Components()) out.push_back(name);
    return out;
}

void AssetRegistry::Add(AssetType type) { Assets()[type.name] = std::move(type); }

const AssetType* AssetRegistry::Find(std::string_view name)
{
    auto it = Assets().find(name);
    return it == Assets().end() ? nullptr : &it->second;
}

}  // namespace uv
