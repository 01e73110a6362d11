/*
 * Passes trigger contacts on to event hooks, one per phase, for colliders whose tag equals
 * TargetTag; others are ignored.
 */
#include "world/TriggerEvent.h"

#include "platform/physics/physics.h"

UV_REGISTER_COMPONENT(TriggerEvent);

void TriggerEvent::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() == TargetTag) OnEnter.Invoke();
}

void TriggerEvent::OnTriggerStay(uv::Collider& other)
{
    if (other.Tag() == TargetTag) OnStay.Invoke();
}

void TriggerEvent::OnTriggerExit(uv::Collider& other)
{
    if (other.Tag() == TargetTag) OnExit.Invoke();
}
