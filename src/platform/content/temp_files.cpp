/*
 * Names, creates, recognises and cleans up the temporary files of atomic writes. CreateTempFor
 * draws names from UniqueTempPathFor until an exclusive create succeeds, and the process id in the
 * name lets TempFileOwner tell later who made the file. RemoveStaleTempFiles relies on that id to
 * remove only what processes no longer running left behind.
 */
#include "platform/content/temp_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

namespace uv::files {
namespace {

// Must agree with the format string in UniqueTempPathFor: this suffix and the width of %08x are
// what TempFileOwner takes apart.
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempHexDigits = 8;

std::uint32_t TempNameWord()
{
    std::uint32_t word = 0;
    // The kernel's generator, not the game's: drawing a name must not change what the game rolls.
    if (::getrandom(&word, sizeof word, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof word)) {
        static std::uint32_t counter = 0;
        word = static_cast<std::uint32_t>(::getpid()) * 2654435761u + ++counter;
    }
    return word;
}

bool IsLowerHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::filesystem::path UniqueTempPathFor(const std::filesystem::path& target)
{
    char tail[48];
    std::snprintf(tail, sizeof tail, ".%ld.%08x.tmp", static_cast<long>(::getpid()),
                  static_cast<unsigned>(TempNameWord()));
    std::filesystem::path temp = target;
    temp += tail;
    return temp;
}

int CreateTempFor(FileOps& ops, const std::filesystem::path& target, std::filesystem::path& temp)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = UniqueTempPathFor(target);
        const int fd = ops.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        // Only a taken name is worth another draw; other errors, such as a missing folder, would
        // just repeat.
        if (errno != EEXIST) break;
    }
    const int err = errno;
    temp.clear();  // nothing was created: the caller has no file to remove
    errno = err;
    return -1;
}

// Works from the right, because the target's own name may contain dots:
// "save.json.4711.0a1b2c3d.tmp" loses ".tmp", the hex digits and their dot, and then yields 4711.
pid_t TempFileOwner(std::string_view name)
{
    if (!name.ends_with(kTempSuffix)) return 0;
    name.remove_suffix(kTempSuffix.size());
    // One more than the digits, for the dot before them; this also keeps the subtraction below
    // from wrapping.
    if (name.size() < kTempHexDigits + 1) return 0;
    for (char c : name.substr(name.size() - kTempHexDigits)) {
        if (!IsLowerHexDigit(c)) return 0;
    }
    name.remove_suffix(kTempHexDigits);
    if (!name.ends_with('.')) return 0;
    name.remove_suffix(1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return 0;  // the target's own name comes first
    const std::string_view digits = name.substr(dot + 1);
    // At nine digits the largest value, 999999999, still fits a 32-bit pid_t.
    if (digits.empty() || digits.size() > 9) return 0;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return static_cast<pid_t>(pid);
}

bool IsTempFileName(std::string_view name)
{
    return TempFileOwner(name) > 0;
}

int RemoveStaleTempFiles(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return 0;
    int removed = 0;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        const pid_t owner = TempFileOwner(name);
        // Also keeps 0 away from kill below, where it would mean the whole process group.
        if (owner <= 0) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A write under way in a running process (this one, or another copy) is left alone.
        if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno == EPERM) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace uv::files
