/*
 * Runs the laser sweep as three clips: aim, burn, put out. The angle found in the first clip is
 * kept in startAngle for the second, which spawns the beam and keeps its handle in activeLaser.
 * PutOut is the single place that destroys the beam, shared by the normal end and by StopAction.
 */
#include "boss/LaserAttack.h"

#include "boss/BossController.h"
#include "boss/LaserObject.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(LaserAttack);

uv::Vec2 LaserAttack::From() const
{
    const uv::Object* point = ShootingPoint.Get();
    return point != nullptr ? point->Position() : GetObject().Position();
}

uv::Routine LaserAttack::NextBehaviours(int32_t clip)
{
    switch (clip) {
        case 0: {
            co_await WaitForClip(controller);
            uv::Vec2 player;
            // When no player point is found, the angle of the previous sweep stays, or 0 on the
            // first.
            if (PlayerPoint(player)) startAngle = AngleBetween(From(), player);
            NextClip();
            break;
        }
        case 1: {
            PlayActionFeedback();
            // Clears a beam still held, since the handle is about to be overwritten and the old
            // beam could no longer be reached.
            PutOut();
            if (LaserObject) {
                uv::SpawnOptions options;
                options.position = From();
                options.rotation = startAngle;
                options.scene = GetObject().Scene();
                uv::Object* laser = uv::Spawn(LaserObject, options);
                activeLaser = laser;
                // The leading colons are needed because the member LaserObject hides the class of
                // the same name.
                if (auto* beam = laser->GetComponent<::LaserObject>()) beam->speed = LaserSpeed;
                StartActionRoutine(StartLater(activeLaser), uv::StateRoutine::OutlivesState);
            }
            // The half second of warm-up counts towards this wait: a LaserDuration of 3 burns for
            // about 2.5 seconds.
            co_await uv::WaitForSeconds{LaserDuration};
            NextClip();
            break;
        }
        default:
            PutOut();
            co_await WaitForClip(controller);
            EndAction();
            break;
    }
}

uv::Routine LaserAttack::StartLater(uv::ObjectRef laser)
{
    co_await uv::WaitForSeconds{0.5f};
    // The beam may have been put out meanwhile (the phase change, the death): the handle reads
    // none then, and nothing is started.
    if (uv::Object* beam = laser.Get()) {
        if (auto* l = beam->GetComponent<::LaserObject>()) l->StarLaser();
    }
}

void LaserAttack::PutOut()
{
    if (uv::Object* laser = activeLaser.Get()) laser->GetWorld().Destroy(laser);
    activeLaser = {};
}

void LaserAttack::StopAction()
{
    BossAction::StopAction();
    PutOut();
}
