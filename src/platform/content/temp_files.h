#pragma once
// The temporary files of atomic writes. Each write makes a file of its own beside its target,
// "<target name>.<process id>.<8 hex digits>.tmp", created with O_CREAT | O_EXCL | O_NOFOLLOW and
// mode 0600: a name that already exists (a file another write holds, or a link planted there) is
// never opened, another name is drawn instead. Two processes writing one folder never share a
// temporary file.
#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "platform/content/files.h"

namespace uv::files {

/// A fresh temporary name beside `target` (not created).
std::filesystem::path UniqueTempPathFor(const std::filesystem::path& target);

/// Creates a new temporary file beside `target` through `ops`, open for writing. Returns the
/// descriptor and sets `temp`, or -1 with errno set (EEXIST only after many names were taken).
int CreateTempFor(FileOps& ops, const std::filesystem::path& target, std::filesystem::path& temp);

/// Whether `name` (a file name, no folder) has the form of a temporary file of an atomic write.
bool IsTempFileName(std::string_view name);
/// The process id a temporary file name carries, or 0 when it has none.
pid_t TempFileOwner(std::string_view name);

/// Removes the temporary files a crashed run left in `dir`: regular files (never links or folders)
/// whose name has the temporary form and whose process is no longer running. Returns how many.
int RemoveStaleTempFiles(const std::filesystem::path& dir);

}  // namespace uv::files
