/*
 * Runs the dash as a player state driven by timed routines. Entry blocks further dashes and
 * damage, switches on the held tool's damage area unless that tool is ranged, then starts the dash
 * and its cooldown side by side. When the dash time is over, the dash routine stops the body,
 * starts the short protection that follows, undoes the areas and layers, and hands control back to
 * movement. The controller pointer is set first on entry because the routines depend on it.
 */
#include "player/PlayerDash.h"

#include <cmath>

#include "platform/animation/animation.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void PlayerDash::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    PlayerManager* pm = PlayerManager::current();
    if (pm != nullptr) DashDistance = pm->DashDistance;
    PC->CanDash = false;
    if (pm != nullptr) pm->CanReciveDamage = false;
    if (PC->ActToolType != AttackType::Range) {
        DashDamage();
        if (PC->rb != nullptr) PC->rb->WakeUp();
    }
    PC->StartStateRoutine(Dash());
    // The cooldown counts from the same moment as the dash: with the default 0.2 and 0.5 seconds,
    // the next dash is allowed 0.3 seconds after this one ends.
    PC->StartStateRoutine(DashCD());
    if (auto* f = DashFeedback.Get()) f->Initialization();
    if (PC->PlayerAnim != nullptr) PC->PlayerAnim->Play("Character_Dash_0");
}

void PlayerDash::DashDamage()
{
    if (PC == nullptr) return;
    if (PC->ActToolType == AttackType::Pickaxe) {
        if (auto* area = PickaxeDashCollider.Get()) area->SetActive(true);
    } else if (PC->ActToolType == AttackType::Melee) {
        if (auto* area = MeleeDashCollider.Get()) area->SetActive(true);
    }
}

// Switches both areas off without asking for the tool, since the tool in hand may have changed
// since DashDamage chose one.
void PlayerDash::TurnOffDashDamage()
{
    if (auto* area = PickaxeDashCollider.Get()) area->SetActive(false);
    if (auto* area = MeleeDashCollider.Get()) area->SetActive(false);
}

uv::Routine PlayerDash::Dash()
{
    // Without a target the aim follows the movement input, so the dash goes where the player walks.
    const float a = (PC->closestEnemyController != nullptr ? PC->onCLosestEnemylookdir : PC->lookdir) * kDegToRad;
    // The aim is an angle in degrees: 90 gives the direction (0, 1), so the impulse points
    // straight up the y axis with strength DashDistance.
    if (PC->rb != nullptr) PC->rb->AddImpulse(uv::Vec2{std::cos(a), std::sin(a)} * DashDistance);
    const int dashLayer = LayerOf(GameLayers::PlayerDash);
    if (auto* o = PlayerObject.Get()) o->SetLayer(dashLayer);
    if (auto* o = PlayerCollider.Get()) o->SetLayer(dashLayer);
    if (auto* f = DashFeedback.Get()) f->PlayFeedbacks();
    co_await uv::WaitForSeconds{DashTime};

    if (PC->rb != nullptr) PC->rb->SetVelocity({0, 0});
    PC->StartStateRoutine(PostInvecibility());
    TurnOffDashDamage();
    if (auto* o = PlayerObject.Get()) o->SetLayer(LayerOf(GameLayers::PlayerHitbox));
    if (auto* o = PlayerCollider.Get()) o->SetLayer(LayerOf(GameLayers::PlayerCollider));
    PC->EnterMovementState();
}

uv::Routine PlayerDash::DashCD()
{
    co_await uv::WaitForSeconds{DashCooldown};
    PC->CanDash = true;
}

uv::Routine PlayerDash::PostInvecibility()
{
    co_await uv::WaitForSeconds{PostTimeInvencibility};
    if (PlayerManager* pm = PlayerManager::current()) pm->CanReciveDamage = true;
}
