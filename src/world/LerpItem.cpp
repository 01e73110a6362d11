/*
 * Moves an item up and down while changing its scale, both driven by one clock. OnEnable fixes the
 * two end poses; each Update shows the pose for the current time, then advances the clock and
 * turns it round at either end.
 */
#include "world/LerpItem.h"

#include <algorithm>

#include "platform/core/world.h"

UV_REGISTER_COMPONENT(LerpItem);

namespace {
uv::Vec2 Blend(uv::Vec2 a, uv::Vec2 b, float t)
{
    return a + (b - a) * t;
}
}  // namespace

void LerpItem::OnEnable()
{
    StartPos = GetObject().Position();
    StartScale = GetObject().LocalScale();
    lerpPos = StartPos + uv::Vec2{0, YMove};
    lerpScale = {XScale, 1};
}

void LerpItem::Update()
{
    // A zero or negative LerpTime gives 1, which avoids a division by zero and holds the top pose.
    // With LerpTime 2 and time 0.5, t is 0.25 and eased is 0.0625 * 2.5, about 0.16.
    const float t = LerpTime > 0 ? time / LerpTime : 1.0f;
    // Smoothstep; the last frame of a half may overshoot the ends a little, hence the clamp.
    const float eased = std::clamp(t * t * (3 - 2 * t), 0.0f, 1.0f);
    if (canLerp) {
        GetObject().SetPosition(Blend(StartPos, lerpPos, eased));
        GetObject().SetZ(0);
    }
    GetObject().SetLocalScale(Blend(StartScale, lerpScale, eased));

    const float dt = GetObject().GetWorld().time().deltaTime;
    time += direction ? -dt : dt;
    if (time >= LerpTime) direction = true;
    else if (time <= 0) direction = false;
}
