/*
 * Drives the dash from its wind-up to the return to movement. Entering the state grows the hit
 * box, fixes the direction and starts a routine; leaving the state only undoes the growth, while
 * the routine runs on to its end. So isCharging covers the routine and grown_ covers the enlarged
 * hit box, and the two can differ when the state is left in mid-charge.
 */
#include "enemies/EnemyCharge.h"

#include <cmath>

#include "enemies/EnemyController.h"
#include "enemies/EnemyImpactDamage.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "vocabulary/GameVocabulary.h"

void EnemyCharge::Grow(float amount)
{
    if (auto* capsule = EC->HitBoxCollider()) capsule->SetSize(capsule->Size() + uv::Vec2{amount, amount});
}

void EnemyCharge::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    Player = EnemyController::PlayerObject();
    if (isCharging) return;
    isCharging = true;
    if (!grown_ && EC->enemyStats) {
        Grow(EC->enemyStats->ExtraColliderSize);
        grown_ = true;
    }
    uv::Object* body = EC->EnemyObject().Get();
    uv::Object* player = Player.Get();
    if (body != nullptr && player != nullptr) {
        const uv::Vec2 d = player->Position() - body->Position();
        // A player 3 units right and 3 up gives 45 degrees. If either object is gone, the previous
        // direction stays.
        ChargeDirection = std::atan2(d.y, d.x) * uv::kRadToDeg;
    }
    EC->PlayAnimation("Enemy_Attack_0");
    EC->StartRoutine(Charge(shared_from_this()));
}

uv::Routine EnemyCharge::Charge(std::shared_ptr<IEnemyState> hold)
{
    (void)hold;
    co_await uv::WaitForSeconds{PreChargeTime};
    EnemyImpactDamage* hitBox = EC->ImpactDamage.Get();
    // An enemy killed during the wind-up gets no impulse, but the routine goes on so that
    // isCharging is cleared at the end.
    if (!EC->isDeath()) {
        const float a = ChargeDirection * uv::kDegToRad;
        if (auto* body = EC->rb.Get()) body->AddImpulse(uv::Vec2{std::cos(a), std::sin(a)} * ChargeForce);
        if (hitBox != nullptr) {
            hitBox->GetObject().SetLayer(LayerOf(GameLayers::EnemiesDash));
            if (auto* area = hitBox->EnemyDashCollider.Get()) area->SetActive(true);
        }
    }
    co_await uv::WaitForSeconds{ChargeTime};
    // The pointer was taken before a wait, so it is used again only if the reference still yields
    // the same hit box.
    if (hitBox != nullptr && EC->ImpactDamage.Get() == hitBox) {
        if (auto* area = hitBox->EnemyDashCollider.Get()) area->SetActive(false);
        hitBox->GetObject().SetLayer(LayerOf(GameLayers::Enemies));
    }
    if (auto* body = EC->rb.Get()) body->SetVelocity({0, 0});
    co_await uv::WaitForSeconds{PostChargeTime};
    // Cleared before the switch to movement, so that the next attack can charge again.
    isCharging = false;
    if (!EC->isDeath()) EC->GoToMovement();
}

void EnemyCharge::OnExitState()
{
    // A second entry while the first charge still runs grows nothing, so its exit shrinks nothing:
    // the hit box never ends up smaller than the template's.
    if (grown_ && EC != nullptr && EC->enemyStats) Grow(-EC->enemyStats->ExtraColliderSize);
    grown_ = false;
}
