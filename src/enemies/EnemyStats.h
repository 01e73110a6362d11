#pragma once
// One kind of enemy: its looks, health, how it moves, attacks, goes home and what it drops. The
// enemy controller builds its behaviours from these values every time the enemy is activated.
#include <cstdint>
#include <string>

#include "items/BulletStats.h"
#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/math.h"
#include "platform/render/render.h"
#include "vocabulary/GameVocabulary.h"
#include "world/Drops.h"

class EnemyStats : public uv::Asset {
public:
    uv::Sprite sprite;
    std::string Name;
    std::string Description;
    int32_t MaxHealth = 0;
    uv::AssetRef<uv::AnimationSet> animations;

    EnemyMove MoveType = EnemyMove::none;
    /// Leaving the maximum-follow range sends the enemy home.
    bool IsMaxChase = false;
    float MaxChaseRange = 0;
    /// Speed of the path-following agent, units per second.
    float MaxSpeed = 3.5f;
    // Steering values of the agent; the grid agent has its own and does not read them.
    float MaxForce = 10;
    float StoppingDist = 0.1f;
    float SlowingDis = 1;
    float LookAheadDis = 1;
    float ExtraOffset = 0;
    /// Seconds between two trail pieces of the trail kinds.
    float TrailTime = 0;
    uv::TemplateRef TrailPrefab;

    EnemyDamages AttackType = EnemyDamages::none;
    /// Radii of the aggro and attack triggers, units.
    float AggroRange = 1;
    float AttackRange = 1;
    /// Damage the player takes on touching the enemy.
    int32_t BaseImpactDamage = 1;
    float ChargeForce = 5;
    float PreChargeTime = 0.2f;
    float ChargeTime = 0.5f;
    float PostChargeTime = 0.1f;
    int32_t ChargeDamage = 1;
    /// Growth of the hit box on both axes while charging, units.
    float ExtraColliderSize = 0.1f;
    uv::AssetRef<BulletStats> BulletPrefab;
    int32_t ShootingExtraDamage = 0;
    float PreShoot = 0;
    float FireRate = 0;
    float PostShoot = 0;
    /// Spawn-ball template of the burst.
    uv::TemplateRef EnemyToSpawn;
    uv::Vec2 SpawnRange;
    float MinDistance = 0;
    int32_t ExplotionSize = 0;
    int32_t ExplotionDamage = 0;
    float PreExplotionTime = 0;
    float ExplotionTime = 0;

    EnemyReset ResetType = EnemyReset::none;
    uv::AssetRef<Drops> drop;

    template <class V>
    void fields(V& v)
    {
        v("sprite", sprite);
        v("Name", Name);
        v("Description", Description);
        v("MaxHealth", MaxHealth);
        v("animations", animations);
        v("MoveType", MoveType);
        v("IsMaxChase", IsMaxChase);
        v("MaxChaseRange", MaxChaseRange);
        v("MaxSpeed", MaxSpeed);
        v("MaxForce", MaxForce);
        v("StoppingDist", StoppingDist);
        v("SlowingDis", SlowingDis);
        v("LookAheadDis", LookAheadDis);
        v("ExtraOffset", ExtraOffset);
        v("TrailTime", TrailTime);
        v("TrailPrefab", TrailPrefab);
        v("AttackType", AttackType);
        v("AggroRange", AggroRange);
        v("AttackRange", AttackRange);
        v("BaseImpactDamage", BaseImpactDamage);
        v("ChargeForce", ChargeForce);
        v("PreChargeTime", PreChargeTime);
        v("ChargeTime", ChargeTime);
        v("PostChargeTime", PostChargeTime);
        v("ChargeDamage", ChargeDamage);
        v("ExtraColliderSize", ExtraColliderSize);
        v("BulletPrefab", BulletPrefab);
        v("ShootingExtraDamage", ShootingExtraDamage);
        v("PreShoot", PreShoot);
        v("FireRate", FireRate);
        v("PostShoot", PostShoot);
        v("EnemyToSpawn", EnemyToSpawn);
        v("SpawnRange", SpawnRange);
        v("MinDistance", MinDistance);
        v("ExplotionSize", ExplotionSize);
        v("ExplotionDamage", ExplotionDamage);
        v("PreExplotionTime", PreExplotionTime);
        v("ExplotionTime", ExplotionTime);
        v("ResetType", ResetType);
        v("drop", drop);
    }
};
