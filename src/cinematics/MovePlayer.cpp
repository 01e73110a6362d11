/*
 * Moves the player's object through waypoints on a routine of the controller, which has already
 * tried to put the player into its cinematic state. Without a player manager it warns and starts
 * no walk.
 */
#include "cinematics/MovePlayer.h"

#include "cinematics/CinematicController.h"
#include "platform/core/log.h"
#include "player/Facing.h"
#include "player/PlayerManager.h"

void MovePlayer::StartBehavior(CinematicController& controller)
{
    CC = &controller;
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) {
        uv::log::Warn("MovePlayer '" + name + "': no player");
        return;
    }
    uv::ObjectRef player(&pm->GetObject());
    walk_ = controller.StartRoutine(WaypointWalk::Walk(player, positions, [player](uv::Vec2 waypoint) {
        // Only the side matters: a waypoint at x 3 with the player at 5 gives -1, an equal x gives
        // 1.
        if (uv::Object* p = player.Get()) Facing::TowardsMovement(*p, {waypoint.x < p->Position().x ? -1.0f : 1.0f, 0});
    }));
}

void MovePlayer::FinishBehavior()
{
    if (CC != nullptr) CC->StopRoutine(walk_);
}
