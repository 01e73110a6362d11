#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   uv::Routine Blink() {
//       co_await uv::WaitForSeconds{0.5f};   // scaled time: held while the game is paused
//       co_await uv::NextFrame{};            // after the next per-frame step
//       co_await OtherRoutine();             // runs a nested routine to its end
//   }
//   handle_ = StartRoutine(Blink());
//
// A routine runs at once up to its first wait when started. Routines interleave only at their
// waits. Every routine of an object stops when the object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/handle.h"

namespace uv {

class RoutineScheduler;
struct RoutineTask;

/// A coroutine that the scheduler can run. Move-only; owns its frame until handed to the scheduler.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine waiting for this one, if nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine runs it as a nested routine and resumes the caller when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return {handle_}; }

    Handle Release()
    {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

/// Identifies a started routine so that it can be stopped. Reads as none once it ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const;
    bool operator==(const RoutineHandle&) const = default;
};

/// Waits this many seconds of scaled game time.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of unscaled time (goes on while paused).
struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes after the next per-frame step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes after the next fixed step (held while time scale is 0).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the first frame whose per-frame step leaves the condition true.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

/// Where a running routine waits.
enum class WaitKind : uint8_t { None, Seconds, Realtime, Frame, FixedStep, EndOfFrame, Until };

struct RoutineTask {
    uint64_t id = 0;
    ComponentId owner;
    Routine::Handle root;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    std::function<bool()> until;
    long startedFrame = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

/// Runs every routine of a world. The engine calls the Run… operations at fixed points of the frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` for `owner`, running it at once up to its first wait.
    RoutineHandle Start(ComponentId owner, Routine routine);
    /// Stops one routine; stopping one that already ended does nothing.
    void Stop(RoutineHandle handle);
    /// Stops every routine of a component.
    void StopAll(ComponentId owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    void RunFixedStep();
    void RunFrame(double scaledTime, double unscaledTime, long frame);
    void RunEndOfFrame();

    /// The task being resumed now; awaiters record their wait on it.
    static RoutineTask* Running();
    static RoutineScheduler* Active();

    double scaledTime = 0;
    double unscaledTime = 0;
    long frame = 0;

private:
    void Resume(RoutineTask& task);
    void Destroy(RoutineTask& task);
    void Compact();
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace uv
