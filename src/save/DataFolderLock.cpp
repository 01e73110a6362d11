/*
 * Guards a data folder with a flock on a file inside it, tied to an open descriptor: the lock
 * lasts as long as the DataFolderLock object that owns fd_. The game goes through ClaimForGame,
 * which keeps one such object and its folder in two process-wide statics and switches saving off
 * when the lock is not obtained. HeldElsewhere probes with a second descriptor and consults those
 * statics, because flock treats two descriptors of one process as rivals.
 */
#include "save/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/content/files.h"
#include "platform/content/prefs.h"
#include "platform/content/temp_files.h"
#include "platform/core/log.h"
#include "save/SaveWriter.h"

namespace Corvanel::Save {
namespace {

// A function-local static, built on first use; the claim in it lasts until it is released,
// replaced or the process ends.
std::unique_ptr<DataFolderLock>& GameClaim()
{
    static std::unique_ptr<DataFolderLock> claim;
    return claim;
}

// Kept beside the claim, since a lock object does not remember its folder; the two change
// together.
std::filesystem::path& GameClaimFolder()
{
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

// fd_ is assigned as the last step, so each early return leaves Held() false and problem_ filled.
DataFolderLock::DataFolderLock(const std::filesystem::path& dir)
{
    if (!uv::files::CreateDirectory(dir)) {
        problem_ = "cannot create the data folder " + dir.string();
        return;
    }
    const std::filesystem::path file = dir / kFileName;
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would
    // hold the lock after the game ended. O_NOFOLLOW makes the open fail when the name is a
    // symbolic link.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem_ = "cannot open " + file.string() + ": " + std::error_code(errno, std::generic_category()).message();
        return;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved before close, which may change errno.
        const int err = errno;
        ::close(fd);
        heldElsewhere_ = err == EWOULDBLOCK;
        problem_ = heldElsewhere_ ? "another copy of the game is using the data folder " + dir.string()
                                  : "cannot lock " + file.string() + ": " +
                                        std::error_code(err, std::generic_category()).message();
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock()
{
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

bool DataFolderLock::HeldElsewhere(const std::filesystem::path& dir)
{
    const std::filesystem::path file = dir / kFileName;
    // Opened without O_CREAT, so asking about a folder leaves no lock file behind.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;  // no lock file: no game has run here
    // A shared request conflicts with the game's exclusive lock but not with another probe. If it
    // is granted, the close below drops it; a failure other than EWOULDBLOCK counts as not held.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    // This process's own claim conflicts with a second descriptor too; that is not another copy.
    if (held && GameClaim() && GameClaim()->Held() && GameClaimFolder() == dir) return false;
    return held;
}

bool DataFolderLock::ClaimForGame(const std::filesystem::path& dir)
{
    std::unique_ptr<DataFolderLock>& claim = GameClaim();
    // Paths are compared as written, so another spelling of the same folder counts as a different
    // one.
    if (claim && claim->Held() && GameClaimFolder() == dir) return true;
    // Drops a previous folder's lock and lifts an earlier refusal, so a retry starts afresh.
    ReleaseGameClaim();
    claim = std::make_unique<DataFolderLock>(dir);
    GameClaimFolder() = dir;
    if (!claim->Held()) {
        const std::string why = claim->Problem() + "; this copy plays without saving";
        uv::log::Error(why);
        SaveWriter::Shared().RefuseWrites(why);
        uv::Prefs::RefuseWrites(why);
        return false;
    }
    // Done only once the lock is held: until then a temporary file could belong to another copy in
    // the middle of a save.
    for (const std::filesystem::path& folder : {dir, dir / "Data"}) {
        if (int removed = uv::files::RemoveStaleTempFiles(folder); removed > 0) {
            uv::log::Warn("removed " + std::to_string(removed) + " temporary file(s) a stopped run left in " +
                          folder.string());
        }
    }
    return true;
}

void DataFolderLock::ReleaseGameClaim()
{
    GameClaim().reset();
    GameClaimFolder().clear();
    SaveWriter::Shared().RefuseWrites({});
    uv::Prefs::RefuseWrites({});
}

}  // namespace Corvanel::Save
