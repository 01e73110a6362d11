#pragma once
// The laser sweep: clip 0 aims at the player, clip 1 lights the beam there (harmless for its
// first half second) and holds it LaserDuration seconds while it follows the player at
// LaserSpeed degrees a second, clip 2 puts it out. Cutting the action short puts it out too.
#include "boss/BossAction.h"
#include "platform/content/resources.h"

class LaserAttack : public BossAction {
public:
    uv::TemplateRef LaserObject;
    uv::ObjectRef ShootingPoint;
    float LaserDuration = 3;
    /// Degrees per second.
    float LaserSpeed = 30;
    /// The beam now lit, or none.
    uv::ObjectRef activeLaser;
    float startAngle = 0;

    template <class V>
    void fields(V& v)
    {
        BossAction::fields(v);
        v("LaserObject", LaserObject);
        v("ShootingPoint", ShootingPoint);
        v("LaserDuration", LaserDuration);
        v("LaserSpeed", LaserSpeed);
    }

    void StopAction() override;

protected:
    uv::Routine NextBehaviours(int32_t clip) override;

private:
    uv::Vec2 From() const;
    void PutOut();
    /// Starts `laser` half a second later, if it is still there by then.
    static uv::Routine StartLater(uv::ObjectRef laser);
};
