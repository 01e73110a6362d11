/*
 * Finds the folder for the player's data, reads whole files under a size limit and replaces whole
 * files by way of a temporary one. The steps of a write go through the FileOps that Current()
 * points at, which ScopedFileOps swaps for a time; reads call the system directly, so a substitute
 * does not affect them. Failures come back as values with the system's message, so errno must be
 * picked up before another call can change it.
 */
#include "platform/content/files.h"

#include "platform/content/temp_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace uv::files {
namespace {

std::optional<std::filesystem::path>& OverridePath()
{
    static std::optional<std::filesystem::path> path;
    return path;
}

class Posix final : public FileOps {
public:
    int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t Write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
    int Fsync(int fd) override { return ::fsync(fd); }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const char* from, const char* to) override { return ::rename(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
};

// Handing out the pointer itself by reference is what lets ScopedFileOps swap the target.
FileOps*& Current()
{
    static FileOps* ops = &PosixFileOps();
    return ops;
}

std::string ErrnoText(int err)
{
    return std::error_code(err, std::generic_category()).message();
}

std::filesystem::path HomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fixed size.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        // pw_dir points into buffer, so the path must be built before buffer goes away, as this
        // return does.
        return found->pw_dir;
    }
    return {};
}

// Writes all of `data`, going on after short writes and interrupted calls.
bool WriteFully(FileOps& ops, int fd, std::string_view data, int& err)
{
    std::size_t done = 0;
    while (done < data.size()) {
        // Each pass sends only what is left: if 4 of 10 bytes are taken, the next call starts at
        // offset 4 with 6. Empty data skips the loop and counts as written.
        ssize_t n = ops.Write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {  // a write that makes no progress would loop forever
            err = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int FsyncRetrying(FileOps& ops, int fd)
{
    int rc;
    do {
        rc = ops.Fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

// Worked out anew on each call, so a changed override or environment shows at once.
std::filesystem::path PersistentDataPath()
{
    if (OverridePath()) return *OverridePath();
    if (const char* dir = std::getenv("UNDERVEIN_DATA_DIR"); dir != nullptr && *dir != '\0') return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "Undervein";
    }
    std::filesystem::path home = HomeDirectory();
    if (home.empty()) return std::filesystem::path("Undervein");
    return home / ".local" / "share" / "Undervein";
}

void SetPersistentDataPath(const std::filesystem::path& path)
{
    if (path.empty()) {
        OverridePath().reset();
    } else {
        OverridePath() = path;
    }
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool CreateDirectory(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories also returns false for a folder that was already there, so the answer
    // comes from looking at the path afterwards; a plain file in its place gives false.
    return std::filesystem::is_directory(path, ec);
}

ReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    ReadResult result;
    auto fail = [&](ReadError error, std::string why) {
        result.error = error;
        result.reason = std::move(why);
        return result;
    };
    // Non-blocking, so that a pipe put where a file should be cannot stall the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        return fail(err == ENOENT ? ReadError::NotFound : ReadError::IoError, ErrnoText(err));
    }
    // Closes the descriptor on each return below. The result is built before the destructor runs,
    // so close cannot disturb the errno it reports.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(ReadError::IoError, ErrnoText(errno));
    if (!S_ISREG(info.st_mode)) return fail(ReadError::IoError, "not a regular file");
    // The limit is inclusive: with maxBytes 10, a 10-byte file passes and an 11-byte one is
    // refused before it is read.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return fail(ReadError::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    }

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReadError::IoError, ErrnoText(errno));
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {  // the file grew while we read
            return fail(ReadError::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> ReadAllBytes(const std::filesystem::path& path)
{
    return ReadFile(path).bytes;
}

std::optional<std::string> ReadAllText(const std::filesystem::path& path)
{
    return ReadFile(path).bytes;
}

WriteResult WriteAllBytes(const std::filesystem::path& path, std::string_view data)
{
    FileOps& ops = CurrentFileOps();
    std::filesystem::path temp;
    auto fail = [&](std::string_view step, int err) {
        return WriteResult{false, path.string() + ": " + std::string(step) + ": " + ErrnoText(err)};
    };

    int fd = CreateTempFor(ops, path, temp);
    if (fd < 0) return fail("cannot create the temporary file", errno);

    int err = 0;
    // Null while all goes well. Later steps check it, so the first error is the one reported.
    const char* step = nullptr;
    if (!WriteFully(ops, fd, data, err)) {
        step = "write failed";
    } else if (FsyncRetrying(ops, fd) != 0) {
        err = errno;
        step = "flush to disk failed";
    }
    // The descriptor is released even when close reports an error, so it is never closed twice.
    if (ops.Close(fd) != 0 && step == nullptr) {
        err = errno;
        step = "close failed";
    }
    // Must follow the flush: renamed earlier, a crash could leave the file's name on bytes that
    // never reached the disk.
    if (step == nullptr && ops.Rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        step = "rename over the old file failed";
    }
    if (step != nullptr) {
        ops.Unlink(temp.c_str());
        return fail(step, err);
    }

    // The rename is only lasting once the folder that records it has reached the disk.
    std::filesystem::path dir = path.parent_path();
    // A bare name such as prefs.json has an empty parent and lies in the working folder.
    if (dir.empty()) dir = ".";
    int dirFd = ops.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // From here on a failure no longer means that the old content survives: the new file is
    // already in place.
    if (dirFd < 0) return fail("file replaced, but opening its folder to flush it failed", errno);
    int rc = FsyncRetrying(ops, dirFd);
    // Taken before Close, which may change errno; it matters only when rc is not 0.
    int fsyncErr = errno;
    ops.Close(dirFd);
    // Some file systems cannot flush a folder; they report EINVAL, and there is nothing more to do.
    if (rc != 0 && fsyncErr != EINVAL) return fail("file replaced, but flushing its folder failed", fsyncErr);
    return WriteResult{true, {}};
}

FileOps& PosixFileOps()
{
    static Posix posix;
    return posix;
}

FileOps& CurrentFileOps()
{
    return *Current();
}

// Only the address of ops is kept, so it must outlive this object. Nested scopes must end in
// reverse order, since each puts back the pointer it found.
ScopedFileOps::ScopedFileOps(FileOps& ops) : previous_(Current())
{
    Current() = &ops;
}
ScopedFileOps::~ScopedFileOps()
{
    Current() = previous_;
}

}  // namespace uv::files
