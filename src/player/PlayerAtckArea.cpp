#include "player/PlayerAtckArea.h"

#include "platform/content/registry.h"

UV_REGISTER_COMPONENT(PlayerAtckArea);

// The equip steps may reach the area before its object ran Awake, so the parts are looked up
// when needed rather than cached then.
uv::BoxCollider* PlayerAtckArea::Box() const
{
    if (auto* c = areaCollider.Get()) return c;
    return GetComponent<uv::BoxCollider>();
}

uv::Rigidbody* PlayerAtckArea::Body() const
{
    if (auto* b = rb.Get()) return b;
    return GetComponent<uv::Rigidbody>();
}

void PlayerAtckArea::SetColliderEnabled(bool enabled)
{
    if (auto* c = Box()) c->SetEnabled(enabled);
}

bool PlayerAtckArea::ColliderEnabled() const
{
    const auto* c = Box();
    return c != nullptr && c->Enabled();
}

void PlayerAtckArea::WakeUp()
{
    if (auto* body = Body()) body->WakeUp();
}
