/*
 * Plays a recorded run in one forward pass. Load parses the file into replay_, and the other
 * methods read from it, so it comes first; CheckContent then compares hashes, and
 * PrepareDataFolder unpacks the header's files into a temporary folder that the destructor
 * deletes. From then on BeforeStep is called with rising frame numbers: next_ marks the first
 * entry not yet consumed and is not moved back, so an object plays its recording once.
 */
#include "replay/RunReplayer.h"

#include <cstdlib>
#include <system_error>

#include "platform/content/files.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

// An empty dataFolder_ means no folder was made. The process's data path still names the folder
// after this, so the replayer has to outlive whatever reads or writes there.
RunReplayer::~RunReplayer()
{
    if (dataFolder_.empty()) return;
    std::error_code ec;
    // The error_code overload reports a failed removal through ec, where the other one would throw
    // out of a destructor.
    std::filesystem::remove_all(dataFolder_, ec);
}

bool RunReplayer::Load(const std::filesystem::path& path, std::string& error)
{
    path_ = path;
    // The limit is 256 * 1,048,576 = 268,435,456 bytes.
    const auto read = uv::files::ReadFile(path, 256u << 20);
    if (!read.ok()) {
        error = "cannot read the recording " + path.string() + ": " + read.reason;
        return false;
    }
    std::string why;
    if (!replayfile::Parse(*read.bytes, replay_, why)) {
        error = "the recording " + path.string() + " cannot be played: " + why;
        return false;
    }
    return true;
}

bool RunReplayer::CheckContent(uint64_t contentHash, std::string& error) const
{
    if (replay_.header.contentHash == contentHash) return true;
    error = "the recording " + path_.string() + " was made with other content (content " +
            replayfile::Hex64(replay_.header.contentHash) + ", version " +
            (replay_.header.version.empty() ? std::string("unknown") : replay_.header.version) +
            "; this game's content is " + replayfile::Hex64(contentHash) +
            "): it would not play the same run, so it is not played";
    return false;
}

bool RunReplayer::PrepareDataFolder(std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "undervein-replay-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a data folder for the replay in " + fs::temp_directory_path(ec).string();
        return false;
    }
    // Set before the files are written, so that the destructor also removes a folder left half
    // filled by a failed write.
    dataFolder_ = pattern;
    for (const auto& f : replay_.header.files) {
        const fs::path target = dataFolder_ / f.path;
        fs::create_directories(target.parent_path(), ec);
        if (auto w = uv::files::WriteAllBytes(target, f.bytes); !w) {
            error = "cannot write " + target.string() + " for the replay: " + w.reason;
            return false;
        }
    }
    // Switched last: a failure above leaves the process on its previous data folder.
    uv::files::SetPersistentDataPath(dataFolder_);
    return true;
}

long RunReplayer::Frames() const
{
    if (replay_.frames >= 0) return replay_.frames;
    // Relies on the entries being in frame order: with a last entry at frame 812 the replay steps
    // 812 frames.
    return replay_.entries.empty() ? 0 : replay_.entries.back().frame;
}

float RunReplayer::BeforeStep(uv::World& world, long frame, const std::function<void()>& focusLost)
{
    const auto& entries = replay_.entries;
    // With entries at frames 3, 3 and 7, the call for frame 3 takes two and stops at the third;
    // the calls for 4 to 6 take none and return the delta already held.
    while (next_ < entries.size() && entries[next_].frame <= frame) {
        const ReplayEntry& e = entries[next_++];
        if (e.frame < frame) continue;  // only a damaged file skips frames; its input is late
        if (const auto* d = std::get_if<ReplayEntry::FrameDelta>(&e.what)) {
            // Stays in force until the next recorded change, since deltas are recorded when they
            // change.
            delta_ = d->seconds;
        } else if (const auto* r = std::get_if<uv::input::RecordedEvent>(&e.what)) {
            if (!uv::input::QueueRecorded(world, *r))
                uv::log::Warn("replay: frame " + std::to_string(frame) + ": a device event that is none; skipped");
        } else if (const auto* p = std::get_if<uv::ui::RecordedPointer>(&e.what)) {
            if (!uv::ui::QueueRecordedPointer(world, *p))
                uv::log::Warn("replay: frame " + std::to_string(frame) + ": a pointer input that is none; skipped");
        } else if (focusLost) {
            // Reached for an entry that is none of the three kinds above; an empty callback is
            // skipped because calling one would throw.
            focusLost();
        }
    }
    return delta_;
}
