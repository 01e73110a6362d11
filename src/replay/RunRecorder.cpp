/*
 * Writes a run's input to a recording file while the run is played. Open creates the file and
 * writes the header; after Attach the world's device and pointer events reach Append, as do the
 * entries of BeforeStep and FocusLost. Append formats lines into a buffer that Flush empties when
 * room gets short, and Finish adds the end line and closes the file. `fd_` is 0 or more only while
 * a file is open, and `active_` names the recorder last opened until that one finishes or is
 * destroyed.
 */
#include "replay/RunRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/content/files.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

RunRecorder* RunRecorder::active_ = nullptr;

namespace {
constexpr const char* kExtension = ".uvreplay";
constexpr std::uintmax_t kMaxDataFileBytes = 1 << 20;
constexpr std::uintmax_t kMaxDataBytes = 8 << 20;
constexpr size_t kLongestLine = 1024;
}  // namespace

// Without a Finish before it, the buffered entries are still written but no end line is, so Parse
// reports `frames` as -1.
RunRecorder::~RunRecorder()
{
    if (fd_ >= 0) {
        Flush();
        ::close(fd_);
    }
    if (active_ == this) active_ = nullptr;
}

std::filesystem::path RunRecorder::DefaultFolder() { return uv::files::PersistentDataPath() / "Data" / "replays"; }

std::filesystem::path RunRecorder::NextDefaultPath(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> old;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == kExtension) old.push_back(it->path());
    }
    // Names begin with the time they were made: the first in name order are the oldest.
    std::sort(old.begin(), old.end());
    // Deletes until fewer than kKept remain, which leaves room for the recording about to be made.
    while (old.size() >= static_cast<size_t>(kKept)) {
        fs::remove(old.front(), ec);
        old.erase(old.begin());
    }
    // Only the file's name reads the clock; nothing of the run does.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char name[64];
    std::strftime(name, sizeof name, "run-%Y%m%d-%H%M%S", &utc);
    std::string base = std::string(name) + "-" + std::to_string(::getpid());
    fs::path path = folder / (base + kExtension);
    // A taken name gets "-2", then "-3" and so on. If the check itself fails, exists returns false
    // and the loop ends.
    for (int n = 2; fs::exists(path, ec); ++n) path = folder / (base + "-" + std::to_string(n) + kExtension);
    return path;
}

std::vector<ReplayHeader::File> RunRecorder::DataFiles(const std::filesystem::path& dataFolder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates{dataFolder / "prefs.json"};
    std::error_code ec;
    std::vector<fs::path> saves;
    // Looks only at files directly in Data, so the recordings in its subfolder replays are not
    // packed into a new one.
    for (fs::directory_iterator it(dataFolder / "Data", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) saves.push_back(it->path());
    }
    std::sort(saves.begin(), saves.end());
    candidates.insert(candidates.end(), saves.begin(), saves.end());
    std::vector<ReplayHeader::File> out;
    std::uintmax_t total = 0;
    for (const auto& p : candidates) {
        const std::uintmax_t size = fs::file_size(p, ec);
        if (ec) continue;
        // A file over a limit is skipped, not the ones after it: with 7.5 MiB taken, one of 0.8
        // MiB is left out and a later one of 0.4 MiB still goes in.
        if (size > kMaxDataFileBytes || total + size > kMaxDataBytes) {
            uv::log::Warn("recording: " + p.string() + " is too large to keep in the recording; its replay may differ");
            continue;
        }
        auto bytes = uv::files::ReadAllBytes(p);
        if (!bytes) continue;
        total += size;
        out.push_back({p.lexically_relative(dataFolder).generic_string(), std::move(*bytes)});
    }
    return out;
}

bool RunRecorder::Open(const std::filesystem::path& path, const ReplayHeader& header, std::string& error)
{
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the recording " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    pathText_ = path.string();
    // The header bypasses the buffer, so a file that cannot be written shows up here and not in
    // the middle of the run.
    const std::string text = replayfile::HeaderText(header);
    if (!WriteAll(text.data(), text.size())) {
        error = "cannot write the recording " + path.string() + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    active_ = this;
    return true;
}

// The callbacks hold this recorder and the world by reference, so Detach must run before either
// goes away. An event belongs to the step still to come: at frameCount 11 it is stamped 12.
void RunRecorder::Attach(uv::World& world)
{
    uv::input::SetRecorder(world, [this, &world](const uv::input::RecordedEvent& e) {
        Append({world.time().frameCount + 1, e});
    });
    uv::ui::SetPointerRecorder(world, [this, &world](const uv::ui::RecordedPointer& p) {
        Append({world.time().frameCount + 1, p});
    });
}

void RunRecorder::Detach(uv::World& world)
{
    uv::input::SetRecorder(world, {});
    uv::ui::SetPointerRecorder(world, {});
}

void RunRecorder::BeforeStep(long frame, float delta)
{
    // Set before the early return, so that a crash line names the current frame even while the
    // delta stays the same.
    nextFrame_ = frame;
    // A delta holds until the next one, so a steady frame rate costs a single line.
    if (delta == lastDelta_) return;
    lastDelta_ = delta;
    Append({frame, ReplayEntry::FrameDelta{delta}});
}

void RunRecorder::FocusLost(long frame) { Append({frame, ReplayEntry::FocusLost{}}); }

void RunRecorder::Finish(long frames)
{
    if (fd_ < 0) return;
    const std::string end = replayfile::EndLine(frames);
    // The buffered entries must go out first, since Parse accepts nothing after the end line.
    Flush();
    WriteAll(end.data(), end.size());
    ::close(fd_);
    fd_ = -1;
    if (active_ == this) active_ = nullptr;
}

void RunRecorder::Append(const ReplayEntry& entry)
{
    if (fd_ < 0) return;
    // Room for the longest line (a device with a long name) keeps every line whole in the buffer.
    if (kBufferBytes - used_ < kLongestLine) Flush();
    // An entry that could not be formatted adds 0, and the next one overwrites whatever it left.
    used_ += replayfile::FormatEntry(entry, buffer_ + used_, kBufferBytes - used_);
}

void RunRecorder::Flush()
{
    if (fd_ < 0 || used_ == 0) return;
    WriteAll(buffer_, used_);
    used_ = 0;
}

// Uses its own write loop because WriteAll may log, which a signal handler must not do.
void RunRecorder::FlushForCrash()
{
    if (fd_ < 0) return;
    // The frame the run was in: the replay of the crash plays up to it.
    char line[32];
    const size_t n = replayfile::CrashLine(nextFrame_, line);
    // If the crash line no longer fits it is dropped, and the buffered entries are still written.
    if (used_ + n <= kBufferBytes) {
        for (size_t i = 0; i < n; ++i) buffer_[used_ + i] = line[i];
        used_ += n;
    }
    size_t left = used_;
    used_ = 0;
    const char* p = buffer_;
    while (left > 0) {
        const ssize_t w = ::write(fd_, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        left -= static_cast<size_t>(w);
    }
}

// write may take only part of the data, so the loop goes on from where it stopped; an interrupted
// call is simply repeated.
bool RunRecorder::WriteAll(const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t w = ::write(fd_, data, size);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (!writeFailed_) {
                writeFailed_ = true;
                // Not from a signal handler: this runs only when a normal write fails.
                uv::log::Warn("recording: cannot write " + pathText_ + "; the rest of the run is not recorded");
            }
            return false;
        }
        data += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}
