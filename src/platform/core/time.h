#pragma once
// Game time. All game logic reads time from here, never from the wall clock, so that a headless
// run with a fixed frame delta repeats exactly.

namespace uv {

struct Time {
    /// Scaled seconds of the current frame (0 while paused).
    float deltaTime = 0;
    /// Unscaled seconds of the current frame.
    float unscaledDeltaTime = 0;
    /// Seconds of one fixed step; inside a fixed step `deltaTime` reads this too.
    float fixedDeltaTime = 0.02f;
    /// Multiplier of game time. 0 stops fixed steps and scaled waits; per-frame calls go on.
    float timeScale = 1;
    /// Scaled seconds since the world started.
    double time = 0;
    /// Unscaled seconds since the world started.
    double unscaledTime = 0;
    /// Scaled time at the start of the current fixed step.
    double fixedTime = 0;
    /// Frames run so far.
    long frameCount = 0;
    /// Desired frames per second of the window loop; -1 means as fast as vsync allows.
    int targetFrameRate = -1;
    /// Longest scaled time one frame may owe to fixed steps, so that a stall cannot snowball.
    float maximumDeltaTime = 0.3333333f;
    /// True while the engine runs fixed steps.
    bool inFixedStep = false;
};

}  // namespace uv
