/*
 * Tells the player's controller when the player's hit box enters or leaves the zone around a
 * ladder, through AlertLadder with true or false.
 */
#include "world/LadderClosness.h"

#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "vocabulary/GameVocabulary.h"
#include "world/PlayerUse.h"

UV_REGISTER_COMPONENT(LadderClosness);

void LadderClosness::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() != Tags::PlayerHitBox) return;
    // Without a controller the alert is skipped, but the log line is still written.
    if (PlayerController* pc = PlayerUse::Controller()) pc->AlertLadder(true);
    uv::log::Info(other.GetObject().Name() + " enter ladder zone");
}

void LadderClosness::OnTriggerExit(uv::Collider& other)
{
    if (other.Tag() != Tags::PlayerHitBox) return;
    if (PlayerController* pc = PlayerUse::Controller()) pc->AlertLadder(false);
    uv::log::Info(other.GetObject().Name() + " exit ladder zone");
}
