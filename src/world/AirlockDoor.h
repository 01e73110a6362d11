#pragma once
// A door that opens and closes with its frames: opening clears the doorway (the blocking
// collider's object is deactivated) a few frames before the door is fully open; closing blocks it
// at once and then runs the frames shut. A locked door does neither.
#include <cstdint>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/physics.h"
#include "world/DoorAnimation.h"

class AirlockDoor : public uv::Component {
public:
    uv::Ref<DoorAnimation> _animation;
    /// The collider blocking the doorway.
    uv::Ref<uv::Collider> _collider;
    /// Frames before the end of opening at which the doorway clears.
    int32_t _openAnimationEventOffset = 0;
    bool _locked = false;
    bool _closed = false;

    template <class V>
    void fields(V& v)
    {
        v("_animation", _animation);
        v("_collider", _collider);
        v("_openAnimationEventOffset", _openAnimationEventOffset);
        v("_locked", _locked);
        v("_closed", _closed);
    }
    static void operations(uv::Operations<AirlockDoor>& ops);

    void OpenDoor();
    void CloseDoor();
};
