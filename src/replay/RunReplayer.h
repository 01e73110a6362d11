#pragma once
// Plays a recording back: refuses one made with other content, starts from the data files the
// recorded run found (in a folder of its own, so the player's saves are never touched), and feeds
// each frame's recorded input before that frame's step, with the recorded frame delta.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "replay/ReplayFile.h"

namespace uv {
class World;
}

class RunReplayer {
public:
    RunReplayer() = default;
    ~RunReplayer();
    RunReplayer(const RunReplayer&) = delete;
    RunReplayer& operator=(const RunReplayer&) = delete;

    /// Reads the recording. False with `error` (the file and what is wrong with it).
    bool Load(const std::filesystem::path& path, std::string& error);
    /// False with `error` when the recording was made with other content than `contentHash`.
    bool CheckContent(uint64_t contentHash, std::string& error) const;
    /// Makes a fresh data folder holding the recorded data files and makes it the game's data
    /// folder for this process. False with `error` when it cannot be made.
    bool PrepareDataFolder(std::string& error);

    const ReplayHeader& Header() const { return replay_.header; }
    /// Frames to step: the recorded end or crash, or for a recording without either its last frame.
    long Frames() const;
    bool HasEnd() const { return replay_.frames >= 0 && !replay_.crashed; }
    bool EndsInCrash() const { return replay_.crashed; }
    /// Before step `frame`: queues that frame's recorded input, calls `focusLost` for a recorded
    /// focus loss, and returns the frame's delta. Entries that no longer read as input are skipped
    /// with a warning.
    float BeforeStep(uv::World& world, long frame, const std::function<void()>& focusLost);

private:
    Replay replay_;
    std::filesystem::path path_;
    std::filesystem::path dataFolder_;
    size_t next_ = 0;
    float delta_ = 1.0f / 60.0f;
};
