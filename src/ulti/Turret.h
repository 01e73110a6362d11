#pragma once
// A fixed turret of the mine: between a start and a stop it fires enemy bullets (which hurt the
// player) straight along the direction its shooting point faces, one every FireRate seconds.
// A start while it shoots is ignored, so a turret never runs two loops.
#include <cstdint>

#include "items/BulletStats.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class Turret : public uv::Component {
public:
    bool isShooting = false;
    float FireRate = 1;
    int32_t ExtraDamage = 0;
    uv::AssetRef<BulletStats> Bullet;
    /// Its rotation is the firing direction.
    uv::ObjectRef ShootingPoint;

    template <class V>
    void fields(V& v)
    {
        v("FireRate", FireRate);
        v("ExtraDamage", ExtraDamage);
        v("Bullet", Bullet);
        v("ShootingPoint", ShootingPoint);
    }
    static void operations(uv::Operations<Turret>& ops);

    void StartTurret();
    void StopTurret();
    int Shots() const { return shots_; }

protected:
    void OnDisable() override;

private:
    uv::Routine Shooting();
    uv::RoutineHandle loop_;
    int shots_ = 0;
};
