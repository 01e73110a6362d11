#pragma once
// A trigger area that reports holes: when a collider tagged "Tiles/Hole" enters it, its hook runs
// (in content usually wired to the player's FallMovement).
#include "platform/core/component.h"
#include "platform/core/event.h"

class HoleDetectonTrigger : public uv::Component {
public:
    uv::EventHook OnTriggerHole;

    template <class V>
    void fields(V& v)
    {
        v("OnTriggerHole", OnTriggerHole);
    }

    void OnTriggerEnter(uv::Collider& other) override;
};
