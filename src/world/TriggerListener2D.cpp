/*
 * Forwards enter and leave contacts to two separate hooks after an exact tag match.
 */
#include "world/TriggerListener2D.h"

#include "platform/physics/physics.h"

UV_REGISTER_COMPONENT(TriggerListener2D);

void TriggerListener2D::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() == _tag) _onTriggerEnter.Invoke();
}

void TriggerListener2D::OnTriggerExit(uv::Collider& other)
{
    if (other.Tag() == _tag) _onTriggerExit.Invoke();
}
