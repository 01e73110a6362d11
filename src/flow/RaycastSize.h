#pragma once
// A beam that reaches to the first obstacle: every frame a ray from the object along its right
// direction, at most kReach units, against `layer`; on a hit at distance d the beam's sprite is d
// long (2 wide) and its capsule collider d long (1 wide) and centred on the beam, without a hit the
// sprite is kReach long and the collider stays as it was.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

class RaycastSize : public uv::Component {
public:
    static constexpr float kReach = 30;

    uv::LayerMask layer = uv::kAllLayers;
    uv::Ref<uv::SpriteRenderer> rend;
    uv::Ref<uv::CapsuleCollider> col;

    template <class V>
    void fields(V& v)
    {
        v("layer", layer);
        v("rend", rend);
        v("col", col);
    }

    /// One cast and the sizes it gives (what Update does).
    void Stretch();

protected:
    void Update() override { Stretch(); }
};
