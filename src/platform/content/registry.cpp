/*
 * Keeps the process-wide tables that turn a type name found in content into the functions that
 * create and read that type. Entries arrive through Add, normally from the Register templates run
 * by static initialisers, and nothing here removes one. Components have a second index from C++
 * type to name, so a live object can be traced back to its entry; assets are looked up by name
 * alone.
 */
#include "platform/content/registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"

namespace uv {
namespace {
// Function-local statics: registration runs during static initialisation of other files.
std::map<std::string, ComponentType, std::less<>>& Components()
{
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

std::string TypeName(std::type_index type)
{
    int status = 0;
    // The demangler returns a malloc'd buffer, hence the std::free deleter. If it fails, the raw
    // type name is used, so the log line still identifies the type.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Registration runs from static initialisers, before main: the line goes out at start-up.
void LogTaken(const char* kind, const std::string& name, std::type_index first, std::type_index second)
{
    log::Error(std::string(kind) + " name '" + name + "' is taken by " + TypeName(first) + "; " + TypeName(second) +
               " registered under the same name is refused");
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
    // The stored function checks the argument itself, so true means only that the name was found:
    // an operation taking an int that is handed a string logs a mismatch, skips the method and
    // still yields true here.
    it->second(c, argument);
    return true;
}

bool ComponentRegistry::Add(ComponentType type)
{
    auto it = Components().find(type.name);
    if (it != Components().end()) {
        if (it->second.type == type.type) return true;
        LogTaken("component", type.name, it->second.type, type.type);
        return false;
    }
    // Written while `type` still holds its name, which the next line moves away. A type registered
    // under two free names keeps both entries by name, but this index holds the later one.
    ComponentsByType()[type.type] = type.name;
    Components().emplace(type.name, std::move(type));
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name)
{
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(const Component& component)
{
    // typeid gives the object's dynamic type, so an unregistered subclass of a registered
    // component finds nothing.
    auto it = ComponentsByType().find(typeid(component));
    return it == ComponentsByType().end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names()
{
    std::vector<std::string> out;
    for (const auto& [name, t] : Components()) out.push_back(name);
    return out;
}

bool ComponentRegistry::AnyHasOperation(const std::string& operation)
{
    return std::any_of(Components().begin(), Components().end(),
                       [&](const auto& entry) { return entry.second.operations.count(operation) != 0; });
}

bool AssetRegistry::Add(AssetType type)
{
    auto it = Assets().find(type.name);
    if (it != Assets().end()) {
        if (it->second.type == type.type) return true;
        LogTaken("data asset", type.name, it->second.type, type.type);
        return false;
    }
    Assets().emplace(type.name, std::move(type));
    return true;
}

const AssetType* AssetRegistry::Find(std::string_view name)
{
    auto it = Assets().find(name);
    return it == Assets().end() ? nullptr : &it->second;
}

}  // namespace uv
