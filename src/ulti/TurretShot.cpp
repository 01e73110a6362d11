/*
 * Reuses a pooled bullet object by overwriting its stats, damage modifier, tag and pose for each
 * shot.
 */
#include "ulti/TurretShot.h"

#include <string>

#include "platform/core/object.h"
#include "player/BulletObject.h"
#include "player/BulletsPool.h"

bool FireTurretBullet(const uv::AssetRef<BulletStats>& bullet, int32_t extraDamage, std::string_view tag, float angle,
                      uv::Vec2 from)
{
    BulletsPool* pool = BulletsPool::current();
    uv::Object* shot = pool != nullptr ? pool->GetBullet() : nullptr;
    if (shot == nullptr) return false;
    if (auto* b = shot->GetComponent<BulletObject>()) {
        b->ExtraDamageModifier = extraDamage;
        b->stats = bullet;
    }
    shot->SetTag(std::string(tag));
    shot->SetRotation(angle);
    shot->SetPosition(from);
    // Activated last, so whatever reacts to activation finds this shot's values rather than those
    // of an earlier use.
    shot->SetActive(true);
    return true;
}
