#pragma once
// The one object of the intermediate scene of a scene change: when first run, with the old scene
// on its way out, it collects memory and lets the loading screen go on to its middle part.
#include "platform/content/registry.h"
#include "platform/core/component.h"

class ClearSceneTransition : public uv::Component {
public:
    template <class V>
    void fields(V&)
    {
    }

protected:
    void Start() override;
};
