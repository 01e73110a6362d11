#pragma once
// The little effect left where a bullet stops: it shows for a moment and then removes its object.
#include "platform/core/component.h"

class BulletImpact : public uv::Component {
public:
    /// Seconds the effect stays.
    float Lifetime = 0.2f;

    template <class V>
    void fields(V& v)
    {
        v("Lifetime", Lifetime);
    }

protected:
    void OnEnable() override;
};
