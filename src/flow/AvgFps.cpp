/*
 * Start opens the first interval and listens for the ShowFps setting. Update then feeds each
 * frame's unscaled duration to Sample, which closes the interval when its time has run out,
 * updates the readings and rewrites the label.
 */
#include "flow/AvgFps.h"

#include <cmath>
#include <string>

#include "flow/Settings.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(AvgFps);

void AvgFps::Start()
{
    timeleft = updateInterval;
    lastSample = GetObject().GetWorld().time().unscaledTime;
    ShowLabel();
    settingListener_ = Settings::Changed().Add([this](Setting s) {
        if (s == Setting::ShowFps) ShowLabel();
    });
}

void AvgFps::OnDestroy() { Settings::Changed().Remove(settingListener_); }

void AvgFps::ShowLabel()
{
    if (uv::Label* label = textofps.Get()) label->GetObject().SetActive(Settings::Get(Setting::ShowFps) != 0);
}

void AvgFps::Update()
{
    const uv::Time& t = GetObject().GetWorld().time();
    lastSample = t.unscaledTime;
    Sample(t.unscaledDeltaTime);
}

void AvgFps::Sample(float seconds)
{
    // Written as a negation so that NaN is rejected too; a single one would spoil the running sums
    // for good.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    frames += 1;
    timeleft -= seconds;
    accum += 1.0f / seconds;
    if (timeleft > 0) return;
    // A mean of rates, not frames over time: frames of 0.01 s and 0.03 s give (100 + 33.3) / 2,
    // about 67, not 50.
    fps = accum / frames;
    numberOfFpsReadings += 1;
    gotIntervals += 1;
    sumOfFpsReadings += fps;
    averageFps = sumOfFpsReadings / static_cast<float>(numberOfFpsReadings);
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
    if (uv::Label* label = textofps.Get()) label->text = "FPS : " + std::to_string(std::lround(fps));
}
