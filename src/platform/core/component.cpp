/*
 * Passes a component's requests on to its world: enabling, routines and named delayed calls.
 * Invoke and InvokeRepeating wrap a function in an InvokeLoop coroutine, start it through
 * StartRoutine and keep its handle in invocations_, where CancelInvoke finds it by name. These
 * calls go through object_, so the component must already be attached to an object.
 */
#include "platform/core/component.h"

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace uv {

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    // Stored first, so the world finds the new value when it is told of the change.
    enabled_ = enabled;
    object_->GetWorld().OnComponentEnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!object_->ActiveInHierarchy() || destroyed_) {
        log::Warn("routine not started: object '" + object_->Name() + "' is inactive");
        return {};
    }
    return object_->GetWorld().Routines().Start(id_, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle)
{
    object_->GetWorld().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines()
{
    object_->GetWorld().Routines().StopAll(id_);
    // Named calls run as routines under the same id_, so their entries go too.
    invocations_.clear();
}

namespace {
Routine InvokeLoop(std::function<void()> fn, float delay, float every, bool repeat)
{
    if (delay > 0) co_await WaitForSeconds{delay};
    fn();
    while (repeat) {
        if (every > 0) {
            co_await WaitForSeconds{every};
        } else {
            // Without a wait here, an interval of 0 would loop forever within one frame.
            co_await NextFrame{};
        }
        fn();
    }
}
}  // namespace

void Component::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float every)
{
    // Registered first: the first call may happen at once and may cancel it.
    invocations_.push_back({name, {}});
    size_t slot = invocations_.size() - 1;
    RoutineHandle h = StartRoutine(InvokeLoop(std::move(fn), delay, every, true));
    // The first call may already have run and changed the list, so the handle is stored only if
    // the slot still exists, has this name and holds none.
    if (slot < invocations_.size() && invocations_[slot].name == name && !invocations_[slot].routine) {
        invocations_[slot].routine = h;
    }
}

void Component::Invoke(const std::string& name, std::function<void()> fn, float delay)
{
    invocations_.push_back({name, {}});
    size_t slot = invocations_.size() - 1;
    RoutineHandle h = StartRoutine(InvokeLoop(std::move(fn), delay, 0, false));
    if (slot < invocations_.size() && invocations_[slot].name == name && !invocations_[slot].routine) {
        invocations_[slot].routine = h;
    }
}

void Component::CancelInvoke(const std::string& name)
{
    auto& routines = object_->GetWorld().Routines();
    // Several entries may share a name; all of them are stopped.
    std::vector<Invocation> keep;
    for (auto& inv : invocations_) {
        if (inv.name == name) {
            routines.Stop(inv.routine);
        } else {
            keep.push_back(inv);
        }
    }
    invocations_ = std::move(keep);
}

void Component::CancelInvoke()
{
    auto& routines = object_->GetWorld().Routines();
    for (auto& inv : invocations_) routines.Stop(inv.routine);
    invocations_.clear();
}

bool Component::IsInvoking(const std::string& name) const
{
    auto& routines = object_->GetWorld().Routines();
    for (const auto& inv : invocations_) {
        if (inv.name == name && (!inv.routine.id || routines.IsRunning(inv.routine))) return true;
    }
    return false;
}

std::string_view Component::TypeName() const
{
    const ComponentType* t = ComponentRegistry::Find(*this);
    return t != nullptr ? std::string_view(t->name) : std::string_view{};
}

}  // namespace uv
