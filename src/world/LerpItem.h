#pragma once
// The bob of a dropped item lying on the floor: it rises by `YMove` and narrows to `XScale` over
// `LerpTime` seconds, eased, then sinks back, over and over. The position stops bobbing while the
// magnet pulls the item (`canLerp` false); the scale keeps going.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

class LerpItem : public uv::Component {
public:
    /// Height of the bob, units.
    float YMove = 0;
    /// Horizontal scale at the top of the bob.
    float XScale = 1;
    /// Seconds from bottom to top.
    float LerpTime = 1;

    uv::Vec2 StartPos;
    uv::Vec2 lerpPos;
    uv::Vec2 StartScale{1, 1};
    uv::Vec2 lerpScale{1, 1};
    /// True while going down.
    bool direction = false;
    /// Seconds into the bob, between 0 and LerpTime.
    float time = 0;
    /// Whether the position bobs.
    bool canLerp = true;

    template <class V>
    void fields(V& v)
    {
        v("YMove", YMove);
        v("XScale", XScale);
        v("LerpTime", LerpTime);
        v("StartPos", StartPos);
        v("lerpPos", lerpPos);
        v("StartScale", StartScale);
        v("lerpScale", lerpScale);
        v("direction", direction);
        v("time", time);
        v("canLerp", canLerp);
    }

protected:
    /// Takes the current position and scale as the bottom of the bob.
    void OnEnable() override;
    void Update() override;
};
