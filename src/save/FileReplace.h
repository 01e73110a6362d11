#pragma once
// How a save file is replaced on disk, with the fewest flushes that keep it safe:
//   1. the previous file is kept: a good one as <file>.bak (unless the caller keeps the backup as
//      it is), a damaged one as <file>.damaged, each by a hard link under a temporary name renamed
//      over the old copy (no bytes are copied and nothing is flushed: the name of the main file
//      never goes missing); anything but a regular file at <file> (a link, a folder) is moved to
//      <file>.damaged whole, never read or written through;
//   2. the new bytes go to a new temporary file of this write alone (<file>.<pid>.<random>.tmp,
//      see platform/content/temp_files.h), which is flushed to the disk (the one file fsync);
//   3. the temporary file is renamed over <file>, and the folder, which records the links and
//      renames, is flushed (the one folder fsync).
// A crash or a power cut at any moment leaves <file> either the old save or the new one, and the
// backup either its old copy or the old save. Where the file system has no hard links the backup
// is written as a copy, as a plain WriteAllBytes. An unreadable previous file (too large, an I/O
// error) is moved aside whole. Every step goes through uv::files::CurrentFileOps except the link
// itself. Runs on the save writer's thread, so it logs nothing: its warnings go back to the game
// with the outcome.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/Status.h"

namespace Corvanel::Save::FileReplace {

/// What becomes of a good previous file.
enum class Backup {
    Replace,  // it becomes <file>.bak
    Keep,     // <file>.bak stays as it is (it holds a save this run must not drop), as long as the
              // previous file is the one this run last wrote there; any other file is kept as the backup
};

struct Outcome {
    Status status;
    /// Lines for the log: a damaged or unreadable previous file kept aside.
    std::vector<std::string> warnings;
};

/// Replaces `path` with `bytes`; `keyText` is the key the previous file is read with to tell a
/// good one from a damaged one (none for plain files); `lastWritten` is what this run last wrote at
/// `path`, if anything (see Backup::Keep). An error names the step that failed; it begins with
/// "save file not written" except when the save folder cannot be made.
Outcome Replace(const std::filesystem::path& path, std::string_view bytes, std::optional<std::string_view> keyText,
                Backup backup = Backup::Replace, std::optional<std::string_view> lastWritten = std::nullopt);

}  // namespace Corvanel::Save::FileReplace
