/*
 * Fires one shot from the shared bullet pool, setting the bullet up completely before it is
 * switched on.
 */
#include "boss/BossBullets.h"

#include <string>

#include "platform/core/object.h"
#include "player/BulletObject.h"
#include "player/BulletsPool.h"
#include "vocabulary/GameVocabulary.h"

bool FireBossBullet(const uv::AssetRef<BulletStats>& stats, int32_t extraDamage, uv::Vec2 from, float angle)
{
    BulletsPool* pool = BulletsPool::current();
    uv::Object* bullet = pool != nullptr ? pool->GetBullet() : nullptr;
    if (bullet == nullptr) return false;
    if (auto* b = bullet->GetComponent<BulletObject>()) {
        b->stats = stats;
        b->ExtraDamageModifier = extraDamage;
    }
    bullet->SetTag(std::string(Tags::EnemyBullet));
    bullet->SetRotation(angle);
    bullet->SetPosition(from);
    // Activation comes last, so the bullet goes live with this shot's stats, tag, angle and
    // position already in place.
    bullet->SetActive(true);
    return true;
}
