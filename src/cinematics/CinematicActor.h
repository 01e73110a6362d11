#pragma once
// A character that takes part in cinematics only: hidden until a cinematic calls Appear (it steps
// out at its Entrance, or where it stands), hidden again by Leave. Event hooks call both.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class CinematicActor : public uv::Component {
public:
    /// Where it appears (none: where it stands).
    uv::ObjectRef Entrance;

    template <class V>
    void fields(V& v)
    {
        v("Entrance", Entrance);
    }
    static void operations(uv::Operations<CinematicActor>& ops);

    void Appear();
    void Leave();
};
