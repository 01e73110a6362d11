#pragma once
// The on-screen frame counter: over each interval of `updateInterval` seconds it averages the
// frames' rates (1 / the frame's duration) and shows "FPS : 60" in its label, and keeps the mean
// of all its readings. Durations are unscaled, so the counter reads on while the game is paused
// (time scale 0), and a frame of no duration is left out rather than counted as infinitely fast.
// The label shows while the player's "ShowFps" setting is on.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class AvgFps : public uv::Component {
public:
    /// Seconds per reading.
    float updateInterval = 1;
    /// Sum of the per-frame rates in the current interval.
    float accum = 0;
    /// Frames in the current interval.
    float frames = 0;
    /// Seconds left in the current interval.
    float timeleft = 0;
    /// The last reading.
    float fps = 15;
    /// Unscaled time of the last frame.
    double lastSample = 0;
    float gotIntervals = 0;
    int numberOfFpsReadings = 0;
    float sumOfFpsReadings = 0;
    /// Mean of all readings.
    float averageFps = 0;
    uv::Ref<uv::Label> textofps;

    template <class V>
    void fields(V& v)
    {
        v("updateInterval", updateInterval);
        v("fps", fps);
        v("textofps", textofps);
    }

    float GetFPS() const { return fps; }
    /// True once more than two readings were taken.
    bool HasFPS() const { return numberOfFpsReadings > 2; }
    /// Counts one frame that lasted `seconds` (unscaled); frames of no duration are skipped.
    void Sample(float seconds);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowLabel();
    uv::ListenerId settingListener_;
};
