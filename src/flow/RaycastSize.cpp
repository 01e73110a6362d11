/*
 * Fits a beam's sprite and capsule to the distance of a ray cast.
 */
#include "flow/RaycastSize.h"

#include "platform/core/object.h"

UV_REGISTER_COMPONENT(RaycastSize);

void RaycastSize::Stretch()
{
    const uv::Object& o = GetObject();
    const uv::RaycastHit hit = uv::Physics::Raycast(o.Position(), o.Right(), kReach, layer, false);
    if (hit) {
        if (uv::SpriteRenderer* r = rend.Get()) r->size = {hit.distance, 2};
        if (uv::CapsuleCollider* c = col.Get()) {
            c->SetSize({hit.distance, 1});
            // The beam starts at the object, so its centre lies half its length ahead: a hit at 10
            // gives offset 5.
            c->SetOffset({hit.distance * 0.5f, 0});
        }
    } else if (uv::SpriteRenderer* r = rend.Get()) {
        r->size = {kReach, 2};
    }
}
