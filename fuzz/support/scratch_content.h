#pragma once
// For fuzz targets whose parser reads a file of the content folder: a private copy of the shipped
// content, made once per process (in /dev/shm, else TMPDIR) and removed at exit, into which each input is written
// where the game would find it. The copy (rather than links) is needed because the content folder
// refuses links that lead out of it; it also keeps parallel fuzz jobs apart.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/content/packaged.h"
#include "platform/core/log.h"

namespace uv::fuzz {

inline std::filesystem::path& ScratchDir()
{
    static std::filesystem::path dir;
    return dir;
}

/// The content folder of the copy; made, and set as the game's content folder, on first use.
inline const std::filesystem::path& ScratchContent()
{
    static const std::filesystem::path content = [] {
        // In memory where the machine has it: the savers flush every file they write to the disk.
        std::error_code ec;
        std::filesystem::path tmp = std::filesystem::is_directory("/dev/shm", ec)
                                        ? std::filesystem::path("/dev/shm")
                                        : std::filesystem::temp_directory_path();
        std::string name = (tmp / "undervein-fuzz-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) std::abort();
        ScratchDir() = name;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDir(), ignored);
        });
        std::filesystem::path copy = ScratchDir() / "content";
        std::filesystem::copy(UV_SOURCE_DIR "/content", copy, std::filesystem::copy_options::recursive);
        uv::packaged::SetRoot(copy);
        // Broken inputs are logged by the parsers; a fuzz run would spend its time printing them.
        uv::log::SetQuiet(true);
        return copy;
    }();
    return content;
}

/// Writes `bytes` as the content file `name` ("scenes/Fuzz.json").
inline void WriteContent(const std::string& name, std::string_view bytes)
{
    std::filesystem::path file = ScratchContent() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

/// A file outside the content folder (data-folder files such as prefs.json), in the same scratch.
inline std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes)
{
    (void)ScratchContent();
    std::filesystem::path file = ScratchDir() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
    return file;
}

}  // namespace uv::fuzz
