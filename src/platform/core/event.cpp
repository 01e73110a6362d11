/*
 * Reads and runs the calls that content attaches to an event hook. Read checks each call's
 * component and operation against the registry at once, but leaves the target to a deferred step
 * that looks the object up by path. Invoke runs these calls before listeners_, finding the
 * component on its target afresh each time.
 */
#include "platform/core/event.h"

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace uv {

void EventHook::Invoke() const
{
    InvokeCalls(Argument{});
    listeners_.Invoke();
}

void EventHook::InvokeCalls(const Argument& value) const
{
    auto copy = calls;  // a call may change the hook
    for (const auto& call : copy) {
        Object* o = call.target.Get();
        // A target that no longer resolves skips only its own call.
        if (o == nullptr) continue;
        const ComponentType* type = ComponentRegistry::Find(call.component);
        if (type == nullptr) continue;
        for (const auto& c : o->Components()) {
            const Component& candidate = *c;
            // Compares exact types: a component derived from the named one does not match.
            if (std::type_index(typeid(candidate)) == type->type) {
                const bool own = !std::holds_alternative<std::monostate>(call.argument);
                // An argument set in content wins over the caller's value: with 5 in content and 2
                // passed in, the operation gets 5.
                type->Call(*c, call.operation, own ? call.argument : value);
                // Only the first match is called, and leaving at once matters because the call may
                // change the list being walked.
                break;
            }
        }
    }
}

void FieldTraits<EventHook>::Read(const Json& j, EventHook& out, FieldReader& r)
{
    if (!j.is_array()) r.Fail("a list of calls", j);
    // Sized once, before any pointer to a target is taken; growing it later could move the calls
    // and leave those pointers dangling.
    out.calls.assign(j.size(), {});
    ReadContext& ctx = r.Context();
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        std::string where = r.Path() + "/" + std::to_string(i);
        if (!c.is_object()) throw ContentError(ctx.file, where, "expected a call object, found " + JsonKind(c));
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& k = it.key();
            if (k != "target" && k != "component" && k != "operation" && k != "argument")
                throw ContentError(ctx.file, where + "/" + k, "unknown field '" + k + "'");
        }
        auto text = [&](const char* key) {
            auto it = c.find(key);
            if (it == c.end() || !it->is_string())
                throw ContentError(ctx.file, where + "/" + key, "expected a string");
            return it->get<std::string>();
        };
        std::string target = text("target");
        std::string component = text("component");
        std::string operation = text("operation");
        const ComponentType* type = ComponentRegistry::Find(component);
        if (type == nullptr) throw ContentError(ctx.file, where + "/component", "unknown component '" + component + "'");
        if (type->operations.count(operation) == 0)
            throw ContentError(ctx.file, where + "/operation",
                               "component " + component + " has no operation '" + operation + "'");
        EventHook::Call& call = out.calls[i];
        call.component = component;
        call.operation = operation;
        if (auto a = c.find("argument"); a != c.end()) {
            // Integers are tested before numbers in general, which include them: 3 becomes an int,
            // 3.0 a float. Null leaves the argument empty, so the value given to InvokeCalls is
            // used.
            if (a->is_boolean()) call.argument = a->get<bool>();
            else if (a->is_number_integer()) call.argument = a->get<int>();
            else if (a->is_number()) call.argument = a->get<float>();
            else if (a->is_string()) call.argument = a->get<std::string>();
            else if (!a->is_null())
                throw ContentError(ctx.file, where + "/argument", "expected a bool, number or string");
        }
        ObjectRef* slot = &call.target;
        // Runs later, so it copies target and where; ctx and the hook's calls are held by address
        // and must stay in place until then.
        ctx.deferred.push_back([&ctx, slot, target, where]() {
            Object* o = ctx.findObject ? ctx.findObject(target) : nullptr;
            if (o == nullptr) throw ContentError(ctx.file, where + "/target", "no object at path '" + target + "'");
            *slot = o;
        });
    }
}

OrderedJson FieldTraits<EventHook>::Write(const EventHook& v)
{
    OrderedJson a = OrderedJson::array();
    for (const auto& c : v.calls) {
        OrderedJson o;
        o["target"] = c.target ? c.target->Name() : "";
        o["component"] = c.component;
        o["operation"] = c.operation;
        a.push_back(o);
    }
    return a;
}

}  // namespace uv
