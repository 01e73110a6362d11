/*
 * Update and the shooting loop each search for a target and refresh Angle, sharing CurrentTarget,
 * isShooting and loop_. Update keeps the aim current and restarts shooting; the loop fires, waits
 * FireRate and ends itself when a search comes back empty.
 */
#include "ulti/UltiTurret.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "ulti/TurretShot.h"
#include "vocabulary/GameVocabulary.h"
#include "vocabulary/IEnemyEntity.h"
#include "vocabulary/IEnemyFloor.h"

UV_REGISTER_COMPONENT(UltiTurret);

// Needs the player's controller even for ClosestToTurret, because the floor is reached through it.
// The search also moves the floor's target mark, although this method is const.
IEnemyEntity* UltiTurret::FindTarget() const
{
    const PlayerManager* pm = PlayerManager::current();
    IEnemyFloor* floor = pm != nullptr && pm->PC != nullptr ? pm->PC->actLEM : nullptr;
    if (floor == nullptr) return nullptr;
    uv::Vec2 centre;
    switch (TurretAgro) {
        case AgroType::SameAsPlayer: centre = pm->GetObject().Position(); break;
        case AgroType::ClosestToTurret: centre = GetObject().Position(); break;
        default: return nullptr;
    }
    return floor->ClosestEnemyController(centre, static_cast<float>(Range));
}

// Measures from the shooting point, or from the turret without one: an offset of (1, 1) gives 45
// degrees. Without a body the previous Angle stays.
void UltiTurret::AimAt(const IEnemyEntity& target)
{
    const uv::Object* body = target.EnemyObject().Get();
    const uv::Object* point = ShootingPoint.Get();
    if (body == nullptr) return;
    const uv::Vec2 from = point != nullptr ? point->Position() : GetObject().Position();
    const uv::Vec2 d = body->Position() - from;
    Angle = std::atan2(d.y, d.x) * uv::kRadToDeg;
}

void UltiTurret::OnEnable()
{
    CurrentTarget = FindTarget();
    if (CurrentTarget != nullptr) {
        AimAt(*CurrentTarget);
        StartTurret();
    }
}

void UltiTurret::OnDisable()
{
    isShooting = false;
    // An occupied handle would make StartTurret return early after the next enable.
    loop_ = {};
}

void UltiTurret::StartTurret()
{
    isShooting = true;
    if (CurrentTarget != nullptr) AimAt(*CurrentTarget);
    if (loop_) return;
    loop_ = StartRoutine(Shooting());
}

void UltiTurret::StopTurret()
{
    isShooting = false;
    StopRoutine(loop_);
}

void UltiTurret::Update()
{
    IEnemyEntity* found = FindTarget();
    const bool turned = found != CurrentTarget;
    CurrentTarget = found;
    if (CurrentTarget == nullptr) return;
    if (!isShooting) StartTurret();
    AimAt(*CurrentTarget);
    if (turned) uv::log::Info("Get angle");
}

uv::Routine UltiTurret::Shooting()
{
    while (true) {
        CurrentTarget = FindTarget();
        if (CurrentTarget == nullptr) {
            isShooting = false;
            uv::log::Info("target null");
            break;
        }
        AimAt(*CurrentTarget);
        uv::log::Info("Shooting");
        uv::Object* point = ShootingPoint.Get();
        const uv::Vec2 from = point != nullptr ? point->Position() : GetObject().Position();
        if (FireTurretBullet(Bullet, ExtraDamage, Tags::PlayerBullet, Angle, from)) ++shots_;
        // The bullet was given Angle directly, so turning the point afterwards does not affect it.
        if (point != nullptr) point->SetRotation(Angle);
        co_await uv::WaitForSeconds{FireRate};
        if (!isShooting) break;
    }
    // Frees the slot, so Update can start a new loop.
    loop_ = {};
}
