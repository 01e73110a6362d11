#pragma once
// Keeps the camera's object over its target (the object tagged "Player" when none is set), after
// everything has moved in the frame.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class CameraFollow : public uv::Component {
public:
    uv::ObjectRef Target;
    /// Added to the target's position, world units.
    uv::Vec2 Offset;

    template <class V>
    void fields(V& v)
    {
        v("Target", Target);
        v("Offset", Offset);
    }

protected:
    void LateUpdate() override;
};
