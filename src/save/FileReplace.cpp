#include "save/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/content/files.h"
#include "platform/content/temp_files.h"
#include "save/SaveData.h"
#include "save/SaveFile.h"

namespace Corvanel::Save::FileReplace {
namespace {

std::string ErrnoText(int err)
{
    return std::error_code(err, std::generic_category()).message();
}

int FsyncRetrying(uv::files::FileOps& ops, int fd)
{
    int rc;
    do {
        rc = ops.Fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Writes all of `data`, going on after short writes and interrupted calls; 0 or the error.
int WriteFully(uv::files::FileOps& ops, int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ops.Write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;  // a write that makes no progress would loop forever
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// `keep` becomes a second name of the file at `path`: a link under a temporary name, renamed over
// the old `keep`. Falls back to a copy of `bytes` where links are not possible.
Status KeepAs(const std::filesystem::path& path, const std::filesystem::path& keep, std::string_view bytes)
{
    uv::files::FileOps& ops = uv::files::CurrentFileOps();
    // A name of its own: link never replaces an existing name, and a crash between the link and
    // the rename leaves a temporary file the next start removes.
    std::filesystem::path temp;
    int linked = -1;
    for (int attempt = 0; attempt < 16 && linked != 0; ++attempt) {
        temp = uv::files::UniqueTempPathFor(keep);
        linked = ::link(path.c_str(), temp.c_str());
        if (linked != 0 && errno != EEXIST) break;
    }
    if (linked != 0) {
        // No hard links here (FAT, some network file systems): a copy, flushed like any file.
        uv::files::WriteResult copied = uv::files::WriteAllBytes(keep, bytes);
        return copied ? Status::Ok() : Status::Error(copied.reason);
    }
    if (ops.Rename(temp.c_str(), keep.c_str()) != 0) {
        const int err = errno;
        ops.Unlink(temp.c_str());
        return Status::Error(keep.string() + ": rename failed: " + ErrnoText(err));
    }
    // When `keep` already was the same file (a save that failed after making its backup), the
    // rename did nothing and the temporary name is still there.
    ops.Unlink(temp.c_str());
    return Status::Ok();
}

// Before `path` is replaced with `newBytes`: a good previous file becomes the backup (when `backup`
// says so), a damaged one is kept aside, so that no save ever destroys the only copy of something.
Status KeepPrevious(const std::filesystem::path& path, std::string_view newBytes,
                    std::optional<std::string_view> keyText, Backup backup,
                    std::optional<std::string_view> lastWritten, std::vector<std::string>& warnings)
{
    const std::filesystem::path damaged = SaveData::DamagedCopyPath(path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return Status::Ok();  // no previous file
    if (!S_ISREG(info.st_mode)) {
        // The game only ever puts regular files here: a link (or anything else) is not read through
        // or written through, but moved aside whole, and whatever it points at stays untouched.
        std::error_code ec;
        std::filesystem::rename(path, damaged, ec);
        if (ec) return Status::Error("cannot move " + path.string() + " aside: " + ec.message());
        warnings.push_back(path.string() + " was not a regular file; moved to " + damaged.string());
        return Status::Ok();
    }
    uv::files::ReadResult old = uv::files::ReadFile(path, SaveFile::kMaxFileBytes);
    if (old.error == uv::files::ReadError::NotFound) return Status::Ok();
    if (old.ok() && *old.bytes == newBytes) return Status::Ok();  // the backup stays one save older

    if (!old.ok()) {
        // Too large or unreadable: it cannot be checked through memory, but it can be moved aside.
        std::error_code ec;
        std::filesystem::rename(path, damaged, ec);
        if (ec) return Status::Error("cannot move the unreadable save file aside: " + ec.message());
        warnings.push_back("unreadable save file " + path.string() + " moved to " + damaged.string());
        return Status::Ok();
    }

    Result<SaveFile> parsed = SaveFile::Decode(*old.bytes, keyText);
    const bool good = parsed && parsed->ToMap().ok();
    // The backup is only left alone over a file of this run's own; a save of a game it never
    // wrote (a write of it failed, say) still goes to the backup.
    if (good && backup == Backup::Keep && lastWritten && *lastWritten == *old.bytes) return Status::Ok();
    const std::filesystem::path keep = good ? SaveData::BackupPath(path) : damaged;
    if (Status kept = KeepAs(path, keep, *old.bytes); !kept) {
        return Status::Error(
            std::string(good ? "cannot write the backup" : "cannot keep a copy of the damaged file") + ": " +
            kept.message());
    }
    if (!good) warnings.push_back("damaged save file " + path.string() + " copied to " + keep.string());
    return Status::Ok();
}

// The new bytes in a new temporary file beside `target` (its name in `temp`), on the disk; an empty
// text, or the step that failed and why.
std::string WriteTemp(const std::filesystem::path& target, std::filesystem::path& temp, std::string_view bytes)
{
    uv::files::FileOps& ops = uv::files::CurrentFileOps();
    int fd = uv::files::CreateTempFor(ops, target, temp);
    if (fd < 0) return "cannot create the temporary file: " + ErrnoText(errno);
    std::string failed;
    if (int err = WriteFully(ops, fd, bytes); err != 0) {
        failed = "write failed: " + ErrnoText(err);
    } else if (FsyncRetrying(ops, fd) != 0) {
        failed = "flush to disk failed: " + ErrnoText(errno);
    }
    // The descriptor is released even when close reports an error, so it is never closed twice.
    if (ops.Close(fd) != 0 && failed.empty()) failed = "close failed: " + ErrnoText(errno);
    return failed;
}

}  // namespace

Outcome Replace(const std::filesystem::path& path, std::string_view bytes, std::optional<std::string_view> keyText,
                Backup backup, std::optional<std::string_view> lastWritten)
{
    Outcome out;
    auto notWritten = [&](const std::string& why) {
        out.status = Status::Error("save file not written: " + why);
        return out;
    };
    if (!uv::files::CreateDirectory(path.parent_path())) {
        out.status = Status::Error("cannot create the save folder " + path.parent_path().string());
        return out;
    }
    if (Status kept = KeepPrevious(path, bytes, keyText, backup, lastWritten, out.warnings); !kept) {
        return notWritten(kept.message());
    }

    uv::files::FileOps& ops = uv::files::CurrentFileOps();
    std::filesystem::path temp;
    std::string failed = WriteTemp(path, temp, bytes);
    if (failed.empty() && ops.Rename(temp.c_str(), path.c_str()) != 0) {
        failed = "rename over the old file failed: " + ErrnoText(errno);
    }
    if (!failed.empty()) {
        if (!temp.empty()) ops.Unlink(temp.c_str());
        return notWritten(path.string() + ": " + failed);
    }

    // The links and renames are only lasting once the folder that records them is on the disk.
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    int dirFd = ops.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd < 0) return notWritten(path.string() + ": file replaced, but opening its folder to flush it failed: " +
                                     ErrnoText(errno));
    const int rc = FsyncRetrying(ops, dirFd);
    const int fsyncErr = errno;
    ops.Close(dirFd);
    // Some file systems cannot flush a folder; they report EINVAL, and there is nothing more to do.
    if (rc != 0 && fsyncErr != EINVAL) {
        return notWritten(path.string() + ": file replaced, but flushing its folder failed: " + ErrnoText(fsyncErr));
    }
    return out;
}

}  // namespace Corvanel::Save::FileReplace
