#pragma once
// Keeps its first child (an ore rock, an enemy, a prop) inactive while it lies outside the
// player's active area ("Spawn/Deactive"), so that only what is near the player runs. A broken
// rock is never brought back.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class ActiveAndDeactiveObjects : public uv::Component {
public:
    /// The first child, taken on activation.
    uv::ObjectRef object;
    bool isActive = true;

    template <class V>
    void fields(V& v)
    {
        v("isActive", isActive);
    }

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;

protected:
    void OnEnable() override;
};
