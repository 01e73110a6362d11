#pragma once
// Events raised by code (Event<Args...>) and event hooks authored in content (EventHook).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/fields.h"
#include "platform/core/argument.h"
#include "platform/core/handle.h"

namespace uv {

/// Identifies one listener so it can be removed again.
struct ListenerId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// A list of listeners called in the order they were added. Listeners added or removed while the
/// event is raised take effect from the next raise.
template <class... Args>
class Event {
public:
    ListenerId Add(std::function<void(Args...)> fn)
    {
        ListenerId id{++next_};
        listeners_.push_back({id.id, std::move(fn)});
        return id;
    }
    /// Removes a listener; removing one twice or one never added does nothing.
    void Remove(ListenerId& id)
    {
        std::erase_if(listeners_, [&](const Entry& e) { return e.id == id.id; });
        id = {};
    }
    void Clear() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }
    void Invoke(Args... args) const
    {
        auto copy = listeners_;
        for (auto& e : copy) {
            if (IsStillListening(e.id)) e.fn(args...);
        }
    }

private:
    struct Entry {
        uint64_t id;
        std::function<void(Args...)> fn;
    };
    bool IsStillListening(uint64_t id) const
    {
        for (const auto& e : listeners_) {
            if (e.id == id) return true;
        }
        return false;
    }
    std::vector<Entry> listeners_;
    uint64_t next_ = 0;
};

/// An event hook: calls authored in content (target object, component type, operation and an
/// optional argument), followed by listeners added in code.
class EventHook {
public:
    struct Call {
        ObjectRef target;
        std::string component;
        std::string operation;
        Argument argument;
    };

    /// Runs every authored call whose target still exists, then every listener.
    void Invoke() const;
    /// Runs the authored calls only; calls authored without an argument receive `value` (hooks
    /// that pass a value, such as a toggle's new state, build on this).
    void InvokeCalls(const Argument& value) const;
    ListenerId AddListener(std::function<void()> fn) { return listeners_.Add(std::move(fn)); }
    void RemoveListener(ListenerId& id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }

    std::vector<Call> calls;

private:
    Event<> listeners_;
};

/// In content: a list of {"target": path, "component": type, "operation": name, "argument": value}.
template <>
struct FieldTraits<EventHook> {
    static void Read(const Json& j, EventHook& out, FieldReader& r);
    static OrderedJson Write(const EventHook& v);
};

}  // namespace uv
