#pragma once
// An event hook that passes one inventory entry: the inventory screen raises it when a slot is
// chosen, and the store listens to pick its current item.
//
// In content it is written like any event hook. An entry is no value content can name, so the
// authored calls run with their own argument (or none); code listeners receive the entry itself.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "items/InventoryItem.h"
#include "platform/content/fields.h"
#include "platform/core/event.h"

class ItemEvent {
public:
    /// Runs the authored calls whose target still exists, then the listeners with `entry`.
    void Invoke(const std::shared_ptr<InventoryItem>& entry) const;
    uv::ListenerId AddListener(std::function<void(std::shared_ptr<InventoryItem>)> fn)
    {
        return listeners_.Add(std::move(fn));
    }
    void RemoveListener(uv::ListenerId& id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }
    /// The calls authored in content.
    const std::vector<uv::EventHook::Call>& Calls() const { return authored_.calls; }

private:
    friend struct uv::FieldTraits<ItemEvent>;
    uv::EventHook authored_;
    uv::Event<std::shared_ptr<InventoryItem>> listeners_;
};

namespace uv {
/// In content: the same list of calls as an event hook.
template <>
struct FieldTraits<ItemEvent> {
    static void Read(const Json& j, ItemEvent& out, FieldReader& r) { FieldTraits<EventHook>::Read(j, out.authored_, r); }
    static OrderedJson Write(const ItemEvent& v) { return FieldTraits<EventHook>::Write(v.authored_); }
};
}  // namespace uv
