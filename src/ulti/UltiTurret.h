#pragma once
// The player's turret, placed by a Spawn ability: it picks the nearest living enemy within Range,
// of the player or of itself (TurretAgro), aims at it every frame and fires player bullets at it
// while it has a target. When a shot finds no target the turret stops; the next frame with a
// target starts it again. One shooting loop at a time.
#include <cstdint>

#include "items/BulletStats.h"
#include "platform/content/enum_names.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class IEnemyEntity;

class UltiTurret : public uv::Component {
public:
    /// The centre of the target search: the player, or the turret itself.
    enum class AgroType : int32_t { SameAsPlayer = 0, ClosestToTurret = 1 };

    uv::AssetRef<BulletStats> Bullet;
    /// Seconds between shots.
    float FireRate = 0.5f;
    int32_t ExtraDamage = 0;
    /// Target search radius.
    int32_t Range = 6;
    AgroType TurretAgro = AgroType::ClosestToTurret;
    bool isShooting = false;
    /// The target found last (none when there is none).
    IEnemyEntity* CurrentTarget = nullptr;
    /// Where bullets leave; it is turned towards the target.
    uv::ObjectRef ShootingPoint;
    /// The aim, degrees.
    float Angle = 0;

    template <class V>
    void fields(V& v)
    {
        v("Bullet", Bullet);
        v("FireRate", FireRate);
        v("ExtraDamage", ExtraDamage);
        v("Range", Range);
        v("TurretAgro", TurretAgro);
        v("ShootingPoint", ShootingPoint);
    }

    /// The nearest living enemy of the player's floor within Range of the search centre, or none.
    IEnemyEntity* FindTarget() const;
    /// Starts the shooting loop (a start while it runs is ignored).
    void StartTurret();
    /// Stops it: no further bullet.
    void StopTurret();
    /// Bullets this turret has fired.
    int Shots() const { return shots_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    uv::Routine Shooting();
    void AimAt(const IEnemyEntity& target);
    uv::RoutineHandle loop_;
    int shots_ = 0;
};

namespace uv {
template <>
struct EnumNames<UltiTurret::AgroType> {
    static constexpr EnumName<UltiTurret::AgroType> kNames[] = {
        {"SameAsPlayer", UltiTurret::AgroType::SameAsPlayer}, {"ClosestToTurret", UltiTurret::AgroType::ClosestToTurret}};
};
}  // namespace uv
