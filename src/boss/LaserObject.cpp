/*
 * Drives the beam from warm-up to burning and turns it after the player. Awake leaves the collider
 * off, and StarLaser switches on both collider and turning, so nothing happens in FixedUpdate
 * before that call. The turn itself is worked out by TurnTowards, which holds no state.
 */
#include "boss/LaserObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(LaserObject);

void LaserObject::operations(uv::Operations<LaserObject>& ops)
{
    ops.Add("StarLaser", &LaserObject::StarLaser);
}

void LaserObject::Awake()
{
    if (!col) col = GetComponent<uv::CapsuleCollider>();
    if (auto* c = col.Get()) c->SetEnabled(false);
    if (uv::Object* warm = WarmUp.Get()) warm->SetActive(true);
    if (uv::Object* beam = Beam.Get()) beam->SetActive(false);
}

void LaserObject::StarLaser()
{
    canRotate = true;
    if (auto* c = col.Get()) c->SetEnabled(true);
    if (uv::Object* warm = WarmUp.Get()) warm->SetActive(false);
    if (uv::Object* beam = Beam.Get()) beam->SetActive(true);
}

float LaserObject::TurnTowards(float from, float to, float maxStep)
{
    // The remainder lies between -360 and 360, so one correction is enough to reach the short way.
    // From 350 to 10 gives -340, then 20; with maxStep 0.6 the result is 350.6. The returned angle
    // is not wrapped into a fixed range.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + std::clamp(delta, -maxStep, maxStep);
}

void LaserObject::FixedUpdate()
{
    if (!canRotate) return;
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return;
    const uv::Object* hit = pm->PC != nullptr ? pm->PC->HitCollider.Get() : nullptr;
    // Aims at the player's hit collider when there is one, otherwise at the manager's own object.
    const uv::Vec2 target = hit != nullptr ? hit->Position() : pm->GetObject().Position();
    uv::Object& o = GetObject();
    const uv::Vec2 from = o.Position();
    const float wanted = std::atan2(target.y - from.y, target.x - from.x) * uv::kRadToDeg;
    // At 30 degrees a second and a deltaTime of 0.02, one call turns the beam by at most 0.6
    // degrees.
    o.SetRotation(TurnTowards(o.Rotation(), wanted, speed * o.GetWorld().time().deltaTime));
}

void LaserObject::OnTriggerEnter(uv::Collider& other)
{
    uv::log::Info("Laser: " + other.GetObject().Name());
}
