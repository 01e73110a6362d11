// The damage, death and fall states.
#include <algorithm>

#include "platform/animation/animation.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "player/PlayerDamage.h"
#include "player/PlayerDeath.h"
#include "player/PlayerFall.h"
#include "player/PlayerManager.h"

namespace {
// A state without a feedback assigned simply plays none.
void PlayWith(uv::FeedbackPlayer* feedback)
{
    if (feedback == nullptr) return;
    feedback->Initialization();
    feedback->PlayFeedbacks();
}
}  // namespace

void PlayerDamage::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    if (PC->PlayerAnim != nullptr) PC->PlayerAnim->Play("Character_Dano_0");
    PlayWith(DamageFeedback.Get());
}

void PlayerDeath::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    if (PC->PlayerAnim != nullptr) PC->PlayerAnim->Play("Character_Muerte_0");
    PlayWith(DeathFeedback.Get());
}

void PlayerFall::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    // The player counts as dead from the start of the fall, while Death() is called only once the
    // slide is over.
    if (PlayerManager* pm = PlayerManager::current()) pm->IsDeath = true;
    if (PC->rb != nullptr) PC->rb->SetVelocity({0, 0});
    if (PC->PlayerAnim != nullptr) PC->PlayerAnim->Play("Character_Caida_0");
    PlayWith(FallFeedback.Get());
    // The end point is fixed once: from (1, 2) with movement (1, 0) and the default 0.6 it is
    // (1.6, 2). Without movement it is the current position, and the first frame update ends the
    // fall.
    FallDirection = PC->GetObject().Position() + PC->MovementDirection * FallDistance;
    if (auto* body = PlayerCollision.Get()) body->SetTrigger(true);
    isFalling = true;
}

void PlayerFall::FrameUpdate()
{
    if (!isFalling || PC == nullptr) return;
    uv::Object& self = PC->GetObject();
    const uv::Vec2 at = self.Position();
    const uv::Vec2 to = FallDirection - at;
    const float left = to.Length();
    const float step = FallSpeed * self.GetWorld().time().deltaTime;
    // A step that would reach or pass the end lands exactly on it, and a zero distance never gets
    // to the division. With 0.6 left, speed 2 and a frame of 0.02 seconds, the step is 0.04.
    const uv::Vec2 next = left <= step || left == 0 ? FallDirection : at + to * (step / left);
    if (PC->rb != nullptr) {
        PC->rb->MovePosition(next);
    } else {
        self.SetPosition(next);
    }
    // Measured from the requested point, within a tolerance of 0.1. The flag is cleared before
    // Death(), so later frames do not call it again.
    if ((FallDirection - next).Length() < 0.1f) {
        isFalling = false;
        if (PlayerManager* pm = PlayerManager::current()) pm->Death();
    }
}
