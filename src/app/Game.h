#pragma once
// Start-up and the two ways to run the game loop: in a window, or headless with a fixed frame delta.
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/core/world.h"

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

private:
    Options options_;
    std::unique_ptr<uv::World> world_;
    std::string error_;
};
