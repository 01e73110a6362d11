#pragma once
// Files of the player's machine: where the game keeps its data, reading whole files, and writing
// whole files so that a crash, a full disk or a power cut never leaves a half-written file behind.
//
// Every low-level step of a write (open, write, fsync, close, rename, directory fsync) goes through
// FileOps, so that tests can make any one of them fail the way a real disk does.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace uv::files {

/// The folder that holds the player's saves and preferences. In order of precedence: the folder
/// given to SetPersistentDataPath, the environment variable UNDERVEIN_DATA_DIR,
/// $XDG_DATA_HOME/Undervein, ~/.local/share/Undervein.
std::filesystem::path PersistentDataPath();
/// Replaces the persistent data folder for this process (tests, portable installs); an empty path
/// goes back to the environment's choice.
void SetPersistentDataPath(const std::filesystem::path& path);

bool Exists(const std::filesystem::path& path);
/// Creates the folder and any missing parents. True when the folder exists afterwards.
bool CreateDirectory(const std::filesystem::path& path);

/// Why a read failed.
enum class ReadError { None, NotFound, TooLarge, IoError };

struct ReadResult {
    std::optional<std::string> bytes;  // the whole file when the read succeeded
    ReadError error = ReadError::None;
    std::string reason;  // what went wrong, for the caller to put after the file's name
    bool ok() const { return bytes.has_value(); }
};

/// Reads a whole file, refusing files longer than `maxBytes`.
ReadResult ReadFile(const std::filesystem::path& path,
                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
std::optional<std::string> ReadAllBytes(const std::filesystem::path& path);
/// Same bytes as ReadAllBytes; text files are UTF-8 and kept as they are.
std::optional<std::string> ReadAllText(const std::filesystem::path& path);

struct WriteResult {
    bool ok = false;
    std::string reason;  // empty when ok; names the step and the system's error
    explicit operator bool() const { return ok; }
};

/// Replaces the file at `path` with `data` as one step: the bytes go to a new temporary file beside
/// it (see temp_files.h), are flushed to the disk and the temporary file is renamed over the old
/// one, then the folder is flushed. A link at `path` is replaced by the file, never written through. On any failure before the rename the old file is left exactly as it was and the
/// temporary file is removed. Content is written as given: no byte-order mark, no added line break.
WriteResult WriteAllBytes(const std::filesystem::path& path, std::string_view data);
inline WriteResult WriteAllText(const std::filesystem::path& path, std::string_view text)
{
    return WriteAllBytes(path, text);
}

/// The system calls of a write. Each behaves like its POSIX namesake: on failure it returns -1
/// and sets errno.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
};

/// The operating system's calls.
FileOps& PosixFileOps();
/// The calls writes use now: PosixFileOps unless a ScopedFileOps is alive.
FileOps& CurrentFileOps();

/// While alive, writes go through `ops` (not thread-safe; meant for tests).
class ScopedFileOps {
public:
    explicit ScopedFileOps(FileOps& ops);
    ~ScopedFileOps();
    ScopedFileOps(const ScopedFileOps&) = delete;
    ScopedFileOps& operator=(const ScopedFileOps&) = delete;

private:
    FileOps* previous_;
};

}  // namespace uv::files
