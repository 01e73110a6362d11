#pragma once
// Shows an object's position in a label of the interface.
#include "platform/core/component.h"
#include "platform/core/handle.h"

class PositionLabel : public uv::Component {
public:
    uv::ObjectRef target;
    /// Found by name among the roots when `target` is not set in content (canvases are spawned
    /// apart from the scene, so they cannot name scene objects by path).
    std::string targetName = "Walker";

    template <class V>
    void fields(V& v)
    {
        v("target", target);
        v("targetName", targetName);
    }

protected:
    void LateUpdate() override;
};
