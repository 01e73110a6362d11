/*
 * Fires bullets from a routine that StartTurret begins and StopTurret ends. The loop fires before
 * its first wait, then tries again every FireRate seconds while isShooting holds.
 */
#include "ulti/Turret.h"

#include "platform/core/object.h"
#include "ulti/TurretShot.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(Turret);

void Turret::operations(uv::Operations<Turret>& ops)
{
    ops.Add("StartTurret", &Turret::StartTurret);
    ops.Add("StopTurret", &Turret::StopTurret);
}

void Turret::StartTurret()
{
    // A second loop would double the rate of fire.
    if (loop_) return;
    isShooting = true;
    loop_ = StartRoutine(Shooting());
}

void Turret::StopTurret()
{
    isShooting = false;
    StopRoutine(loop_);
}

void Turret::OnDisable()
{
    // Deactivation stops the loop; a later start begins a new one.
    isShooting = false;
    loop_ = {};
}

uv::Routine Turret::Shooting()
{
    while (isShooting) {
        const uv::Object* point = ShootingPoint.Get();
        // Looked up for each shot, so bullets follow a moving point; without one they leave from
        // the turret itself.
        const uv::Object& from = point != nullptr ? *point : GetObject();
        if (FireTurretBullet(Bullet, ExtraDamage, Tags::EnemyBullet, from.Rotation(), from.Position())) ++shots_;
        co_await uv::WaitForSeconds{FireRate};
    }
    loop_ = {};
}
