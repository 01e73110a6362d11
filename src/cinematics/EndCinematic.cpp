/*
 * Fires a cinematic's observer when a permitted hit box enters the area or an event hook calls
 * EndTrigger. Both ways meet in EndTrigger, where hasFinish lets only the first through.
 */
#include "cinematics/EndCinematic.h"

#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(EndCinematic);

void EndCinematic::operations(uv::Operations<EndCinematic>& ops) { ops.Add("EndTrigger", &EndCinematic::EndTrigger); }

void EndCinematic::OnTriggerEnter(uv::Collider& other)
{
    const std::string_view tag = other.Tag();
    if (tag == Tags::PlayerHitBox && !hasFinish) EndTrigger();
    if (!OnlyTriggerByPlayer && tag == Tags::EnemyHitBox && !hasFinish) EndTrigger();
}

void EndCinematic::EndTrigger()
{
    if (hasFinish) return;
    // Set before the observer is looked at, so an area without one warns once and not at every
    // entry.
    hasFinish = true;
    if (_observer)
        _observer->TriggerFinish();
    else
        uv::log::Warn("EndCinematic on " + GetObject().Name() + ": no observer");
}
