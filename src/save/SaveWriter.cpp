#include "save/SaveWriter.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/content/files.h"
#include "platform/core/log.h"
#include "save/FileReplace.h"

namespace Corvanel::Save {
namespace {

// Read by the crash handler, which may touch nothing but lock-free atomics.
std::atomic<int> g_outstanding{0};  // writes queued or under way, of every writer
std::atomic<long> g_writerThread{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long>::is_always_lock_free);

long ThisThread()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

}  // namespace

struct SaveWriter::State {
    struct Job {
        std::filesystem::path path;
        std::string bytes;
        std::optional<std::string> keyText;
        std::vector<Done> done;
        FileReplace::Backup backup = FileReplace::Backup::Replace;
    };
    struct Finished {
        std::vector<Done> done;
        Status status;
        std::vector<std::string> warnings;
    };

    mutable std::mutex mutex;
    std::condition_variable work;  // a job was queued, or the thread is asked to stop
    std::condition_variable idle;  // a job has finished
    std::deque<Job> queued;
    std::optional<std::filesystem::path> writing;
    std::vector<Finished> finished;
    bool stop = false;
    std::string refused;  // why writes are refused; empty while they are allowed
    std::map<std::filesystem::path, std::string> lastWritten;  // the writer thread's alone
    std::unique_ptr<std::thread> thread;
};

SaveWriter& SaveWriter::Shared()
{
    static SaveWriter writer;
    static const bool forkHandled = [] {
        // The child of a fork has no writer thread: its copy of the state is set aside, locked as
        // it is, and it starts with a fresh one.
        ::pthread_atfork([] { Shared().state_->mutex.lock(); }, [] { Shared().state_->mutex.unlock(); },
                         [] { Shared().AfterFork(); });
        return true;
    }();
    (void)forkHandled;
    return writer;
}

SaveWriter::SaveWriter() : state_(std::make_unique<State>())
{
    // What a write uses lives longer than the writer, which may still write at the end of the process.
    (void)uv::files::PosixFileOps();
    (void)uv::files::CurrentFileOps();
}

SaveWriter::~SaveWriter()
{
    StopAndJoin(false);
}

void SaveWriter::Submit(const std::filesystem::path& path, std::string bytes, std::optional<std::string> keyText,
                        Done done, FileReplace::Backup backup)
{
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    if (!s.refused.empty()) {
        s.finished.push_back({{std::move(done)}, Status::Error("save file not written: " + s.refused), {}});
        return;
    }
    for (State::Job& job : s.queued) {
        if (job.path != path) continue;
        // Not begun yet: only the newest bytes are written, and both callers hear how it went. The
        // previous file is still the one the earlier write would have kept as the backup.
        job.bytes = std::move(bytes);
        job.keyText = std::move(keyText);
        job.done.push_back(std::move(done));
        if (backup == FileReplace::Backup::Replace) job.backup = backup;
        return;
    }
    State::Job job{path, std::move(bytes), std::move(keyText), {}, backup};
    job.done.push_back(std::move(done));
    s.queued.push_back(std::move(job));
    g_outstanding.fetch_add(1);
    StartLocked(s);
    s.work.notify_one();
}

void SaveWriter::StartLocked(State& s)
{
    if (!s.thread) s.thread = std::make_unique<std::thread>([this, &s] { Run(s); });
}

void SaveWriter::Run(State& s)
{
    g_writerThread.store(ThisThread());
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.work.wait(lock, [&] { return s.stop || !s.queued.empty(); });
        if (s.queued.empty()) break;  // asked to stop, and everything is written
        State::Job job = std::move(s.queued.front());
        s.queued.pop_front();
        s.writing = job.path;
        lock.unlock();

        FileReplace::Outcome out;
        try {
            const auto last = s.lastWritten.find(job.path);
            out = FileReplace::Replace(job.path, job.bytes,
                                       job.keyText ? std::optional<std::string_view>(*job.keyText) : std::nullopt,
                                       job.backup,
                                       last != s.lastWritten.end() ? std::optional<std::string_view>(last->second)
                                                                   : std::nullopt);
            if (out.status) s.lastWritten[job.path] = job.bytes;
        } catch (const std::exception& e) {
            out.status = Status::Error("save file not written: " + job.path.string() + ": " + e.what());
        }

        lock.lock();
        s.writing.reset();
        s.finished.push_back({std::move(job.done), std::move(out.status), std::move(out.warnings)});
        g_outstanding.fetch_sub(1);
        s.idle.notify_all();
    }
    g_writerThread.store(0);
}

void SaveWriter::RefuseWrites(std::string reason)
{
    std::lock_guard lock(state_->mutex);
    state_->refused = std::move(reason);
}

void SaveWriter::Flush()
{
    State& s = *state_;
    {
        std::unique_lock lock(s.mutex);
        s.idle.wait(lock, [&] { return s.queued.empty() && !s.writing; });
    }
    Poll();
}

void SaveWriter::Poll()
{
    std::vector<State::Finished> finished;
    {
        std::lock_guard lock(state_->mutex);
        finished.swap(state_->finished);
    }
    for (const State::Finished& f : finished) {
        for (const std::string& line : f.warnings) uv::log::Warn(line);
        for (const Done& done : f.done) {
            if (done) done(f.status);
        }
    }
}

bool SaveWriter::Pending(const std::filesystem::path& path) const
{
    const State& s = *state_;
    std::lock_guard lock(s.mutex);
    if (s.writing == path) return true;
    for (const State::Job& job : s.queued) {
        if (job.path == path) return true;
    }
    return false;
}

void SaveWriter::Shutdown()
{
    StopAndJoin(true);
}

void SaveWriter::StopAndJoin(bool runDone)
{
    State& s = *state_;
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
        thread = std::move(s.thread);
        s.work.notify_all();
    }
    if (thread) thread->join();  // the thread writes what is queued before it ends
    {
        std::lock_guard lock(s.mutex);
        s.stop = false;
    }
    if (runDone) Poll();
}

void SaveWriter::AfterFork()
{
    // Kept reachable and never destroyed: its mutex is held and its thread is not in this process.
    static auto* setAside = new std::vector<State*>();
    std::string refused = state_->refused;
    setAside->push_back(state_.release());
    state_ = std::make_unique<State>();
    state_->refused = std::move(refused);
    g_outstanding.store(0);
    g_writerThread.store(0);
}

void SaveWriter::WaitInSignalHandler(int maxMilliseconds)
{
    if (g_writerThread.load() == ThisThread()) return;  // the writer itself crashed
    for (int waited = 0; waited < maxMilliseconds && g_outstanding.load() > 0; ++waited) {
        timespec oneMs{0, 1000000};
        ::nanosleep(&oneMs, nullptr);
    }
}

}  // namespace Corvanel::Save
