#pragma once
// Records a run as it is played: the header first, then every device event and pointer input the
// world is given, the frame deltas when they change and the window's focus losses, each with the
// frame it is fed before. Lines are kept in a buffer of fixed size and written when it fills and
// at the end, so that recording costs next to nothing per frame; a crash handler can still write
// what the buffer holds (FlushForCrash).
//
// By default every run is recorded into Data/replays/ of the data folder, of which the newest
// five recordings are kept.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/ReplayFile.h"

namespace uv {
class World;
}

class RunRecorder {
public:
    static constexpr int kKept = 5;
    static constexpr size_t kBufferBytes = 64 * 1024;

    RunRecorder() = default;
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    /// The folder of the default recordings: Data/replays in the data folder.
    static std::filesystem::path DefaultFolder();
    /// A new file name in `folder` for a recording begun now ("run-20250101-120000-4242.uvreplay");
    /// removes the oldest recordings there so that, with the new one, kKept remain.
    static std::filesystem::path NextDefaultPath(const std::filesystem::path& folder);
    /// The files of the data folder a run reads at start (preferences, saves), for the header.
    static std::vector<ReplayHeader::File> DataFiles(const std::filesystem::path& dataFolder);

    /// Creates the file and writes the header. False with `error` when the file cannot be made.
    bool Open(const std::filesystem::path& path, const ReplayHeader& header, std::string& error);
    /// Listens to the world's device events and pointer inputs.
    void Attach(uv::World& world);
    void Detach(uv::World& world);
    /// Before each step: notes the frame delta when it is not the one before.
    void BeforeStep(long frame, float delta);
    /// The window lost the focus before step `frame`.
    void FocusLost(long frame);
    /// Writes the end line and closes the file.
    void Finish(long frames);
    const std::filesystem::path& Path() const { return path_; }
    bool IsOpen() const { return fd_ >= 0; }

    /// The recorder of this process that is open now, or none.
    static RunRecorder* Active() { return active_; }
    /// Writes the buffered lines with write(2) only: safe in a signal handler.
    void FlushForCrash();
    /// The file's path as a C string, for a crash handler.
    const char* PathText() const { return pathText_.c_str(); }

private:
    void Append(const ReplayEntry& entry);
    void Flush();
    bool WriteAll(const char* data, size_t size);

    static RunRecorder* active_;
    std::filesystem::path path_;
    std::string pathText_;
    int fd_ = -1;
    char buffer_[kBufferBytes];
    size_t used_ = 0;
    float lastDelta_ = -1;
    long nextFrame_ = 1;
    bool writeFailed_ = false;
};
