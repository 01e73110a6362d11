#pragma once
// One running copy of the game owns a data folder: it holds an advisory lock (flock) on
// <data folder>/.lock for as long as it runs. The system drops the lock when the process ends,
// however it ends, so a crash or a kill never leaves a folder locked.
//
// A copy that finds the folder locked plays without saving: its save writer and its preferences
// refuse every write (see ClaimForGame), so nothing it does touches the owner's files. savetool
// asks HeldElsewhere before it writes into a folder.
#include <filesystem>
#include <memory>
#include <string>

namespace Corvanel::Save {

class DataFolderLock {
public:
    /// Name of the lock file in the data folder.
    static constexpr const char* kFileName = ".lock";

    /// Tries to lock `dir` (made when missing); never waits.
    explicit DataFolderLock(const std::filesystem::path& dir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// True when this object holds the lock.
    bool Held() const { return fd_ >= 0; }
    /// Another process holds the lock (as opposed to a folder that cannot be locked at all).
    bool HeldElsewhere() const { return heldElsewhere_; }
    /// Why the lock is not held: empty when it is.
    const std::string& Problem() const { return problem_; }

    /// Whether a running process other than this one holds the lock of `dir`.
    static bool HeldElsewhere(const std::filesystem::path& dir);

    /// For the game at start: locks `dir` for the rest of the process (a lock already held on
    /// `dir` is kept). Holding it, the temporary files a crashed run left in `dir` and its save
    /// folder are removed. Not holding it, the save writer and the preferences refuse to write
    /// and the reason is logged. True when the lock is held.
    static bool ClaimForGame(const std::filesystem::path& dir);
    /// Lets go of the lock ClaimForGame took and allows writes again (tests).
    static void ReleaseGameClaim();

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string problem_;
};

}  // namespace Corvanel::Save
