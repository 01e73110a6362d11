#pragma once
// Start-up and the two ways to run the game loop: in a window, or headless with a fixed frame delta.
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/core/world.h"
#include "replay/RunRecorder.h"
#include "replay/RunReplayer.h"

class Game {
public:
    /// Frame delta of headless runs: every headless run with the same seed repeats exactly.
    static constexpr float kHeadlessFrameDelta = 1.0f / 60.0f;

    explicit Game(const Options& options);
    ~Game();

    /// Sets folders and seed, then loads the start scene. False (with `Error()`) on failure.
    bool Start();
    /// Runs headless until the frame or time limit or until the game quits. Returns the exit code.
    int RunHeadless();
    /// Runs in a window. Returns the exit code (1 with a message when there is no display).
    int RunWindow();
    const std::string& Error() const { return error_; }
    uv::World& World() { return *world_; }

    /// Loads a scene by name or build index into a new scene and makes it active.
    static bool LoadStartScene(uv::World& world, const std::string& nameOrIndex, std::string& error);

    /// The recording of this run, when it is recorded.
    const RunRecorder* Recorder() const { return recorder_.get(); }

private:
    // GameRecording.cpp: the run's recording, its replay, the digests and the crash test.
    /// Loads the recording to replay (and its data folder) or opens this run's recording.
    bool SetUpRecording(uint64_t seed);
    /// The seed of this run: the recording's, the option's or the clock's.
    uint64_t ChooseSeed() const;
    /// Before each step: the replay's input and delta (or `delta` as measured), noted by the recorder.
    float BeforeStep(float delta);
    /// After each step: the digest line every --digest-every frames, the crash test at frame 30.
    void AfterStep();
    /// Frames the loop may step (-1: no limit), from --frames, --seconds or the replay.
    long FrameLimit(float frameDelta) const;
    void FinishRecording();
    void AnnounceLastCrash();

    Options options_;
    std::unique_ptr<uv::World> world_;
    std::string error_;
    std::unique_ptr<RunRecorder> recorder_;
    std::unique_ptr<RunReplayer> replayer_;
};
