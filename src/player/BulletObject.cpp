/*
 * Moves a bullet from its activation until its range runs out or a trigger contact stops it.
 * OnEnable records the start position and applies the stats, so the shooter sets both before
 * activating. Both endings go through ReturnToPool; BulletHit plays the effect and spawns the
 * impact first.
 */
#include "player/BulletObject.h"

#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "player/BulletsPool.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(BulletObject);

void BulletObject::Awake()
{
    sprite = GetComponent<uv::SpriteRenderer>();
    animations = GetComponent<uv::Animator>();
}

void BulletObject::OnEnable()
{
    startPos = GetObject().Position();
    actPos = startPos;
    dist = 0;
    ApplyBulletStats();
}

int32_t BulletObject::GetBulletDamage() const
{
    return (stats ? stats->BulletDamage : 0) + ExtraDamageModifier;
}

void BulletObject::ApplyBulletStats()
{
    // Without stats the sprite and animations stay as they were.
    if (!stats) return;
    if (sprite != nullptr) sprite->sprite = stats->Sprite;
    if (animations != nullptr && stats->Animations) animations->SetAnimationSet(stats->Animations);
    if (auto* feedback = BulletFeedback.Get()) {
        if (stats->preset && feedback->CanApplyPreset(*stats->preset)) feedback->ApplyPreset(*stats->preset);
        feedback->StopFeedbacks();
    }
}

void BulletObject::Update()
{
    BulletMove();
}

void BulletObject::BulletMove()
{
    uv::Object& o = GetObject();
    const float speed = stats ? stats->Velocity : 0.0f;
    o.SetPosition(o.Position() + o.Right() * (speed * o.GetWorld().time().deltaTime));
    actPos = o.Position();
    dist = uv::Vec2::Distance(actPos, startPos);
    // Measured in a straight line from startPos. At 2 units a frame with a MaxDist of 9, the
    // bullet goes back on its fifth frame, at 10.
    if (dist > (stats ? stats->MaxDist : 0.0f)) ReturnToPool();
}

bool BulletObject::StopsOn(std::string_view tag) const
{
    // Walls and obstacles stop either side's bullets, even one without stats; hit boxes need the
    // type to tell friend from foe.
    if (tag == Tags::TilesWalls || tag == Tags::Obstacle) return true;
    if (!stats) return false;
    return (stats->type == BulletType::Player && tag == Tags::EnemyHitBox) ||
           (stats->type == BulletType::Enemy && tag == Tags::PlayerHitBox);
}

void BulletObject::OnTriggerEnter(uv::Collider& other)
{
    // Two colliders entered in one step: the first one already took the bullet out of the world.
    if (!GetObject().ActiveInHierarchy()) return;
    if (StopsOn(other.Tag())) BulletHit();
}

void BulletObject::BulletHit()
{
    if (auto* feedback = BulletFeedback.Get()) feedback->PlayFeedbacks();
    // Spawned before the bullet is stored, while its position and scene still describe the hit.
    if (stats && stats->Particle) {
        uv::SpawnOptions options;
        options.position = GetObject().Position();
        options.rotation = 0.0f;
        options.scene = GetObject().Scene();
        uv::Spawn(stats->Particle, options);
    }
    ReturnToPool();
}

void BulletObject::ReturnToPool()
{
    if (BulletsPool* pool = BulletsPool::current()) {
        pool->StoreBullet(GetObject());
    } else {
        // With no pool to take it, the bullet is just switched off.
        GetObject().SetActive(false);
    }
}
