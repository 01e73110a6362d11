#pragma once
// The save writer: one background thread that puts save files on the disk (FileReplace), so that
// the game's thread only serialises a save and hands its bytes over.
//
// - The newest request wins: a file queued again before its write began is written once, with the
//   newest bytes; a file queued while it is being written is written again afterwards. A file is
//   never written with older bytes after newer ones.
// - Outcomes come back on the game's thread: Poll (once a frame) and Flush run the `done` of every
//   finished write, after logging its warnings. A write dropped for a newer one gets the newer
//   one's outcome.
// - Flush is the barrier: it returns when every write queued before it is on the disk or failed.
//   Loads flush first, so no read sees a file older than what was saved.
// - Shutdown flushes and joins the thread; the next Submit starts it again. At the end of the
//   process the writer also finishes what is queued (without running `done`).
// - A child process made by fork starts with an empty writer of its own.
// - A writer told to refuse writes (another copy of the game owns the data folder) writes nothing:
//   every Submit fails with that reason.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "save/FileReplace.h"
#include "save/Status.h"

namespace Corvanel::Save {

class SaveWriter {
public:
    using Done = std::function<void(const Status&)>;

    /// The game's writer.
    static SaveWriter& Shared();

    SaveWriter();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Queues `bytes` to replace the file at `path` (the previous file read with `keyText` to tell
    /// a good one from a damaged one; `backup` says whether a good one becomes the backup). Writes
    /// of one path merged while queued replace the backup when any of them would. Returns at once.
    void Submit(const std::filesystem::path& path, std::string bytes, std::optional<std::string> keyText,
                Done done = {}, FileReplace::Backup backup = FileReplace::Backup::Replace);
    /// From now on every Submit fails with `reason` (an empty one: writes are allowed again).
    void RefuseWrites(std::string reason);
    /// Waits until nothing is queued or being written, then runs Poll.
    void Flush();
    /// Runs the warnings and `done` of the writes finished so far, on the calling thread.
    void Poll();
    /// Whether a write of `path` is queued or under way.
    bool Pending(const std::filesystem::path& path) const;
    /// Flush, then the thread is stopped and joined.
    void Shutdown();

    /// For a crash handler: waits at most `maxMilliseconds` for the queued writes to reach the disk.
    /// Uses only calls that are safe in a signal handler; returns at once on the writer's own thread.
    static void WaitInSignalHandler(int maxMilliseconds);

private:
    struct State;
    void Run(State& state);
    void StartLocked(State& state);
    void StopAndJoin(bool runDone);
    void AfterFork();

    std::unique_ptr<State> state_;
};

}  // namespace Corvanel::Save
