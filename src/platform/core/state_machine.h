#pragma once
// A state machine over an enumeration of states, owned by a component.
//
//   enum class Guard { Idle, Alert };
//   uv::StateMachine<Guard> states_{*this};                   // in the component
//   states_.Define(Guard::Idle, "Idle", [this] { Sit(); }, [this] { Stand(); });
//   states_.Define(Guard::Alert, "Alert", [this] {
//       states_.StartRoutine(LookAround());                    // stops when Alert is left
//       states_.StartRoutine(Swing(), uv::StateRoutine::OutlivesState);
//   });
//   states_.Set(Guard::Alert);   // Idle's exit, then Alert's enter; Alert again does nothing
//
// Set runs the current state's exit before the new state's enter, and the new state is already
// current while its enter runs: an enter may switch on at once (an exit must not switch). The state
// left is kept as the previous state.
//
// Routines started through the machine belong to the visit of the state that was current when
// they started (a routine started by such a routine belongs to the same visit). Leaving the state
// stops them, unless they were started as OutlivesState: those run to their end (a swing that must
// finish, a cooldown), but once their state is left they may no longer change the state; a Set or
// Leave from inside one is refused with a log line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"

namespace uv {

/// What happens to a state's routine when the state is left.
enum class StateRoutine : uint8_t {
    EndsWithState,  ///< stopped when the state is left
    OutlivesState,  ///< runs on, but may not change the state once its state is left
};

template <class Id>
class StateMachine {
public:
    using Hook = std::function<void()>;

    /// Routines run on `owner`, and stop with it when its object is deactivated.
    explicit StateMachine(Component& owner) : owner_(&owner) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    /// Declares (or declares again) the state `id`: its name for logs and the calls made when it
    /// is entered and left (either may be empty).
    void Define(Id id, std::string name, Hook enter = {}, Hook exit = {})
    {
        const size_t i = Index(id);
        if (i >= states_.size()) states_.resize(i + 1);
        states_[i] = Entry{std::move(name), std::move(enter), std::move(exit), true};
    }
    bool Defined(Id id) const { return Index(id) < states_.size() && states_[Index(id)].defined; }

    /// Switches to `id`. The current state again does nothing (true). Refused (false, logged): an
    /// undefined state, or a call from a routine whose state was already left.
    bool Set(Id id)
    {
        if (!Defined(id)) {
            log::Warn("state machine: no state " + std::to_string(static_cast<long long>(id)) + " to enter");
            return false;
        }
        if (current_ == id) return true;
        if (!MayChange(Name(id))) return false;
        Switch(id);
        return true;
    }

    /// Leaves the current state for none (its exit runs and its routines stop). Refused like Set.
    bool Leave()
    {
        if (!current_) return true;
        if (!MayChange("none")) return false;
        Switch(std::nullopt);
        return true;
    }

    /// The current state, or none.
    std::optional<Id> Current() const { return current_; }
    /// The state left by the last switch, or none.
    std::optional<Id> Previous() const { return previous_; }
    bool Is(Id id) const { return current_ == id; }

    /// The state's name; "none" for no state and for an undefined one.
    std::string_view Name(std::optional<Id> id) const
    {
        if (!id || !Defined(*id)) return "none";
        return states_[Index(*id)].name;
    }
    std::string_view CurrentName() const { return Name(current_); }

    /// Starts a routine of the current state on the owner (see the top of this file). A routine
    /// that ends with its state and is started for a visit already over is not started.
    RoutineHandle StartRoutine(Routine routine, StateRoutine kind = StateRoutine::EndsWithState)
    {
        Prune();
        const Tracked* parent = RunningRoutine();
        const uint64_t visit = parent != nullptr ? parent->visit : visit_;
        if (kind == StateRoutine::EndsWithState && visit != visit_) return {};
        return owner_->StartRoutine(Tracking(std::move(routine), visit, kind == StateRoutine::OutlivesState));
    }

    /// Stops a routine started here; the handle is reset.
    void StopRoutine(RoutineHandle& handle) { owner_->StopRoutine(handle); }

    /// True when the caller may change the state: it is not a routine of a state already left.
    bool MayChange() const
    {
        const Tracked* running = RunningRoutine();
        return running == nullptr || running->visit == visit_;
    }

private:
    struct Entry {
        std::string name;
        Hook enter;
        Hook exit;
        bool defined = false;
    };
    struct Tracked {
        uint64_t id = 0;
        uint64_t visit = 0;
        bool outlives = false;
    };

    static size_t Index(Id id) { return static_cast<size_t>(id); }

    // Runs `routine` nested, known to the machine from its first step on (it runs up to its
    // first wait inside Start and may already switch the state there).
    Routine Tracking(Routine routine, uint64_t visit, bool outlives)
    {
        if (const RoutineTask* task = RoutineScheduler::Running()) routines_.push_back(Tracked{task->id, visit, outlives});
        co_await std::move(routine);
    }

    bool MayChange(std::string_view to) const
    {
        if (MayChange()) return true;
        log::Info("state machine: a routine of a state already left may not switch " + std::string(CurrentName()) +
                  " to " + std::string(to));
        return false;
    }

    void Switch(std::optional<Id> id)
    {
        const std::optional<Id> left = current_;
        const uint64_t leftVisit = visit_;
        if (left) {
            if (const Hook& exit = states_[Index(*left)].exit) exit();
        }
        // The routines of the visit just ended stop, unless they were started to outlive it.
        for (Tracked& r : routines_) {
            if (r.visit != leftVisit || r.outlives || r.id == 0) continue;
            RoutineHandle handle{r.id};
            owner_->StopRoutine(handle);
            r.id = 0;
        }
        previous_ = left;
        current_ = id;
        ++visit_;
        if (id) {
            if (const Hook& enter = states_[Index(*id)].enter) enter();
        }
    }

    // The routine of this machine that is running now, if the running routine is one.
    const Tracked* RunningRoutine() const
    {
        const RoutineTask* task = RoutineScheduler::Running();
        if (task == nullptr) return nullptr;
        for (const Tracked& r : routines_) {
            if (r.id == task->id) return &r;
        }
        return nullptr;
    }

    // Forgets the routines that ended.
    void Prune()
    {
        std::erase_if(routines_, [](const Tracked& r) { return r.id == 0 || !RoutineHandle{r.id}; });
    }

    Component* owner_;
    std::vector<Entry> states_;
    std::optional<Id> current_;
    std::optional<Id> previous_;
    uint64_t visit_ = 0;
    std::vector<Tracked> routines_;
};

}  // namespace uv
