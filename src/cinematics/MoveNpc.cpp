/*
 * Walks a character through waypoints on a routine owned by the controller, and holds an enemy in
 * its cinematic state meanwhile. StartBehavior keeps what FinishBehavior needs: the routine's
 * handle, whether the character is an enemy, and its former state.
 */
#include "cinematics/MoveNpc.h"

#include <cmath>

#include "cinematics/CinematicController.h"
#include "enemies/EnemyController.h"
#include "platform/core/log.h"
#include "platform/render/render.h"

namespace {
/// Turns `o` by the sign of its horizontal scale (the size kept).
void TurnByScale(uv::Object& o, bool left)
{
    const uv::Vec2 scale = o.LocalScale();
    const float x = std::fabs(scale.x);
    o.SetLocalScale({left ? -x : x, scale.y});
}
}  // namespace

void MoveNpc::StartBehavior(CinematicController& controller)
{
    CC = &controller;
    uv::Object* npc = NPC.Get();
    if (npc == nullptr) {
        uv::log::Warn("MoveNpc '" + name + "': no character object");
        return;
    }
    auto* enemy = npc->GetComponent<EnemyController>();
    enemy_ = enemy != nullptr;
    uv::Ref<EnemyController> enemyRef(enemy);
    if (enemy != nullptr) {
        // The state must be taken before EnterCinematicMode replaces it. It is held by shared
        // pointer, so it stays alive until the finish.
        enemyState_ = enemy->CurrentStateShared();
        enemy->EnterCinematicMode();
    }
    uv::ObjectRef mover(npc);
    // The callback runs once for each waypoint taken and looks its handles up anew, since the
    // character may be gone by then. A waypoint straight above or below counts as right.
    walk_ = controller.StartRoutine(WaypointWalk::Walk(mover, positions, [mover, enemyRef](uv::Vec2 waypoint) {
        uv::Object* o = mover.Get();
        if (o == nullptr) return;
        const bool left = waypoint.x < o->Position().x;
        if (EnemyController* e = enemyRef.Get()) {
            if (uv::SpriteRenderer* sprite = e->EnemySprite.Get()) TurnByScale(sprite->GetObject(), left);
        } else {
            TurnByScale(*o, left);
        }
    }));
}

void MoveNpc::FinishBehavior()
{
    if (CC != nullptr) CC->StopRoutine(walk_);
    if (!enemy_) return;
    if (uv::Object* npc = NPC.Get()) {
        if (auto* enemy = npc->GetComponent<EnemyController>()) enemy->ExitCinematicMode(enemyState_);
    }
    enemyState_.reset();
}
