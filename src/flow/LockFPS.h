#pragma once
// Sets the window loop's target frame rate when its object becomes active (and on Lock): 0 or less
// means as fast as the display allows.
#include "platform/content/registry.h"
#include "platform/core/component.h"

class LockFPS : public uv::Component {
public:
    int TargetFps = 60;

    template <class V>
    void fields(V& v)
    {
        v("TargetFps", TargetFps);
    }
    static void operations(uv::Operations<LockFPS>& ops);

    void Lock();

protected:
    void OnEnable() override { Lock(); }
};
