/*
 * Runs coroutines as cooperative tasks on the thread that calls the scheduler. Start moves a
 * coroutine frame into a heap-allocated task and resumes it at once. When the coroutine awaits a
 * wait type, that type's await_suspend records on the running task what it waits for, and a later
 * pass resumes the task once the wait is met. Nested routines share their root's task and hand
 * control to each other directly, so the scheduler resumes only the innermost one. Erasing ended
 * tasks is held back while a pass walks the list.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/log.h"

namespace uv {
namespace {
// Both are set by Resume. t_running is null outside a resumed routine, while t_scheduler stays set
// afterwards, so handles can be checked from ordinary code.
thread_local RoutineTask* t_running = nullptr;
thread_local RoutineScheduler* t_scheduler = nullptr;
}  // namespace

void Routine::promise_type::unhandled_exception()
{
    // A routine that throws is a programming error; keep the game running and say so.
    try {
        // Rethrown only to reach the exception's text. The coroutine then goes on to its final
        // suspend, so a throwing nested routine lets its parent continue as if it had returned.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        log::Error("routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept
{
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept
{
    auto& p = h.promise();
    // A nested routine passes control straight back to its parent, and current must follow so that
    // the parent's next wait resumes the parent. A root has no parent: it marks the task finished,
    // and the no-op handle returns control to Resume. The frame stays suspended here until its
    // owner destroys it.
    if (p.continuation) {
        if (p.task != nullptr) p.task->current = p.continuation;
        return p.continuation;
    }
    if (p.task != nullptr) p.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept
{
    RoutineTask* task = t_running;
    child.promise().continuation = parent;
    // The child needs the task so that its own end can set current back to the parent. Both links
    // are made before the child runs, since it may suspend on a wait right away.
    child.promise().task = task;
    if (task != nullptr) task->current = child;
    return child;
}

RoutineHandle::operator bool() const
{
    // Asks the scheduler last active on this thread; before a first resume there is none and the
    // handle reads false.
    RoutineScheduler* s = RoutineScheduler::Active();
    return id != 0 && s != nullptr && s->IsRunning(*this);
}

namespace {
RoutineTask& RunningTask()
{
    // Awaiting outside a routine that the scheduler runs is a programming error.
    if (t_running == nullptr) {
        std::fprintf(stderr, "fatal: a routine wait was awaited outside the routine scheduler\n");
        std::abort();
    }
    return *t_running;
}
}  // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const noexcept
{
    RoutineTask& t = RunningTask();
    t.wait = WaitKind::Seconds;
    // The wake time is absolute: awaiting 0.5 s at scaled time 10 wakes in the first RunFrame
    // whose scaled time reaches 10.5.
    t.wakeAt = t_scheduler->scaledTime + seconds;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const noexcept
{
    RoutineTask& t = RunningTask();
    t.wait = WaitKind::Realtime;
    t.wakeAt = t_scheduler->unscaledTime + seconds;
}

void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept
{
    RoutineTask& t = RunningTask();
    t.wait = WaitKind::Frame;
    // RunFrame needs a greater frame number, so a wait begun during Update of frame 7 is not met
    // by frame 7's own RunFrame but by that of frame 8.
    t.startedFrame = t_scheduler->frame;
}

void WaitForFixedUpdate::await_suspend(std::coroutine_handle<>) const noexcept
{
    RunningTask().wait = WaitKind::FixedStep;
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<>) const noexcept
{
    RunningTask().wait = WaitKind::EndOfFrame;
}

void WaitUntil::await_suspend(std::coroutine_handle<>) const noexcept
{
    RoutineTask& t = RunningTask();
    t.wait = WaitKind::Until;
    // await_ready has already tested the condition once, so this is reached only if it was false.
    // RunFrame polls the copy on the task.
    t.until = condition;
}

RoutineScheduler::~RoutineScheduler()
{
    for (auto& t : tasks_) {
        if (t->root) t->root.destroy();
    }
    if (t_scheduler == this) t_scheduler = nullptr;
}

RoutineTask* RoutineScheduler::Running() { return t_running; }
RoutineScheduler* RoutineScheduler::Active() { return t_scheduler; }

RoutineHandle RoutineScheduler::Start(ComponentId owner, Routine routine)
{
    if (!routine.Valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = owner;
    task->root = routine.Release();
    // Set before the first resume, because a root that ends without waiting marks its task
    // finished through this pointer.
    task->root.promise().task = task.get();
    task->current = task->root;
    // The task lives on the heap, so this reference holds even if the routine starts others and
    // tasks_ reallocates.
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    Resume(ref);
    // The id is read before Compact may free the task. A routine that ended in its first run still
    // returns a nonzero id, but its handle reads false.
    RoutineHandle h{ref.id};
    if (ref.finished || ref.stopRequested) {
        Destroy(ref);
        Compact();
    }
    return h;
}

void RoutineScheduler::Resume(RoutineTask& task)
{
    // A routine may start another, which nests a Resume inside this one; the outer values are put
    // back so that the outer routine's next wait lands on its own task.
    RoutineTask* outerTask = t_running;
    RoutineScheduler* outerScheduler = t_scheduler;
    t_running = &task;
    t_scheduler = this;
    // With the wait cleared, the passes skip the task unless the routine records a new wait before
    // it suspends.
    task.wait = WaitKind::None;
    task.running = true;
    task.current.resume();
    task.running = false;
    t_running = outerTask;
    t_scheduler = outerScheduler != nullptr ? outerScheduler : this;
}

void RoutineScheduler::Destroy(RoutineTask& task)
{
    // A coroutine may be destroyed only while suspended. Start and RunPass see the request after
    // Resume returns and finish the job.
    if (task.running) {
        task.stopRequested = true;  // it stops itself: destroyed once it suspends
        return;
    }
    if (task.root) {
        Routine::Handle root = task.root;
        task.root = {};
        root.destroy();  // destroys nested frames too: they are owned by the root's locals
    }
    task.finished = true;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    if (handle.id == 0) return;
    for (auto& t : tasks_) {
        if (t->id == handle.id && !t->finished) {
            Destroy(*t);
            break;
        }
    }
    Compact();
}

void RoutineScheduler::StopAll(ComponentId owner)
{
    for (auto& t : tasks_) {
        if (t->owner == owner && !t->finished) Destroy(*t);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    // A task asked to stop already reads as not running, even while its code still executes up to
    // its next suspension.
    for (const auto& t : tasks_) {
        if (t->id == handle.id) return !t->finished && !t->stopRequested;
    }
    return false;
}

size_t RoutineScheduler::Count() const
{
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                             [](const auto& t) { return !t->finished && !t->stopRequested; }));
}

void RoutineScheduler::Compact()
{
    // Erasing during a pass would shift the indexes RunPass walks by. A running task is kept too,
    // since Resume still writes to it.
    if (passDepth_ > 0) return;
    std::erase_if(tasks_, [](const auto& t) { return t->finished && !t->running; });
}

namespace {
template <class Pred>
void RunPass(std::vector<std::unique_ptr<RoutineTask>>& tasks, int& depth, Pred ready,
             const std::function<void(RoutineTask&)>& resume, const std::function<void(RoutineTask&)>& destroy)
{
    ++depth;
    // Routines started during the pass wait for the next one: only the tasks present now run.
    size_t n = tasks.size();
    // Walks by index because a resumed routine may append tasks and reallocate the vector. Each
    // index is visited once, so a routine that waits again for the same thing runs once per pass.
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks[i];
        if (t.finished || t.stopRequested || !ready(t)) continue;
        resume(t);
        // Covers both a routine that ran to its end and one that stopped itself; it is suspended
        // now, so destroy can free its frame.
        if (t.finished || t.stopRequested) {
            t.stopRequested = false;
            destroy(t);
        }
    }
    --depth;
}
}  // namespace

void RoutineScheduler::RunFixedStep()
{
    RunPass(tasks_, passDepth_, [](const RoutineTask& t) { return t.wait == WaitKind::FixedStep; },
            [this](RoutineTask& t) { Resume(t); }, [this](RoutineTask& t) { Destroy(t); });
    Compact();
}

void RoutineScheduler::RunFrame(double scaled, double unscaled, long frameNumber)
{
    scaledTime = scaled;
    unscaledTime = unscaled;
    frame = frameNumber;
    RunPass(
        tasks_, passDepth_,
        [&](const RoutineTask& t) {
            switch (t.wait) {
                // The tolerance absorbs rounding in summed times: ten additions of 0.1 give
                // 0.9999999999999999, which still meets a wake time of 1.0.
                case WaitKind::Seconds: return scaledTime >= t.wakeAt - 1e-9;
                case WaitKind::Realtime: return unscaledTime >= t.wakeAt - 1e-9;
                case WaitKind::Frame: return frame > t.startedFrame;
                case WaitKind::Until: return t.until && t.until();
                default: return false;
            }
        },
        [this](RoutineTask& t) { Resume(t); }, [this](RoutineTask& t) { Destroy(t); });
    Compact();
}

void RoutineScheduler::RunEndOfFrame()
{
    RunPass(tasks_, passDepth_, [](const RoutineTask& t) { return t.wait == WaitKind::EndOfFrame; },
            [this](RoutineTask& t) { Resume(t); }, [this](RoutineTask& t) { Destroy(t); });
    Compact();
}

}  // namespace uv
