#pragma once
// The small health bar over an enemy: the health image jumps to the new fraction at once, and the
// delay image behind it drains step by step after a short pause, so the part just lost stays
// visible for a moment.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/ui.h"

class EnemyHealthBar : public uv::Component {
public:
    uv::Ref<uv::Image> HealthBar;
    uv::Ref<uv::Image> DelayHealthBar;
    /// Seconds before the delay bar starts to drain, seconds between two steps, fill per step.
    float delayStartTime = 0.5f;
    float delayTime = 0.05f;
    float delayAmount = 0.05f;

    template <class V>
    void fields(V& v)
    {
        v("HealthBar", HealthBar);
        v("DelayHealthBar", DelayHealthBar);
        v("delayStartTime", delayStartTime);
        v("delayTime", delayTime);
        v("delayAmount", delayAmount);
    }

    /// Shows a health fraction (0 to 1). Full health fills both bars at once; anything else starts
    /// a drain of the delay bar (running drains go on, so quick hurts drain faster).
    void UpdateBar(float fill);

private:
    uv::Routine UpdateDelayBar();
};
