/*
 * Invokes the OnTriggerHole hook for colliders tagged Tags::TilesHole, ignores others, and also
 * registers the DashDamage marker.
 */
#include "player/HoleDetectonTrigger.h"

#include "platform/content/registry.h"
#include "platform/physics/physics.h"
#include "player/DashDamage.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(HoleDetectonTrigger);
UV_REGISTER_COMPONENT(DashDamage);

void HoleDetectonTrigger::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() == Tags::TilesHole) OnTriggerHole.Invoke();
}
