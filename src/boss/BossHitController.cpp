#include "boss/BossHitController.h"

#include <string_view>

#include "boss/BossController.h"
#include "enemies/Trail.h"
#include "items/Weapon.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "player/BulletObject.h"
#include "player/PlayerAtckArea.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(BossHitController);

namespace {

bool IsHitTag(std::string_view tag)
{
    return tag == Tags::PlayerAtckArea || tag == Tags::PlayerMinningArea || tag == Tags::PlayerDashAtckArea ||
           tag == Tags::PlayerDashMinningArea || tag == Tags::PlayerBullet || tag == Tags::BombEnemy ||
           tag == Tags::BombGeneral;
}

int SwingDamage(const uv::Collider& area)
{
    const auto* swing = area.GetComponent<PlayerAtckArea>();
    return swing != nullptr && swing->weapon ? swing->weapon->WeaponDamage : 0;
}

int DashHitDamage()
{
    PlayerManager* pm = PlayerManager::current();
    const Weapon* tool = pm != nullptr && pm->PC != nullptr ? pm->PC->GetActTool() : nullptr;
    return tool != nullptr ? tool->WeaponDamage + tool->DashExtraDamage : 0;
}

/// A bomb area's damage unit; bombs hit a hundredfold, as they hit enemies.
int BombDamage(const uv::Collider& bomb)
{
    const auto* source = bomb.GetComponent<IDamageSource>();
    return source != nullptr ? source->DamageToPlayer() * 100 : 0;
}

}  // namespace

void BossHitController::OnTriggerEnter(uv::Collider& other)
{
    BossController* boss = controller.Get();
    if (boss == nullptr) return;
    const std::string_view tag = other.Tag();
    int damage = 0;
    if (tag == Tags::PlayerAtckArea || tag == Tags::PlayerMinningArea) {
        if (boss->isDeath() || wasHit) return;
        damage = SwingDamage(other);
    } else if (tag == Tags::PlayerDashAtckArea || tag == Tags::PlayerDashMinningArea) {
        if (boss->isDeath() || wasHit) return;
        damage = DashHitDamage();
    } else if (tag == Tags::PlayerBullet) {
        if (wasHit) return;
        const auto* bullet = other.GetComponent<BulletObject>();
        damage = bullet != nullptr ? bullet->GetBulletDamage() : 0;
    } else if (tag == Tags::BombEnemy || tag == Tags::BombGeneral) {
        if (wasHit) return;
        damage = BombDamage(other);
    } else {
        return;
    }
    wasHit = true;
    boss->CheckDamage(damage);
}

void BossHitController::OnTriggerStay(uv::Collider& other)
{
    const std::string_view tag = other.Tag();
    if (tag != Tags::TrailPlayer && tag != Tags::TrailGeneral) return;
    BossController* boss = controller.Get();
    const auto* trail = other.GetComponent<Trail>();
    if (boss != nullptr && trail != nullptr) boss->TrailDamage(trail->Damage * 10);
}

void BossHitController::OnTriggerExit(uv::Collider& other)
{
    if (IsHitTag(other.Tag()) || other.Tag() == Tags::TrailPlayer || other.Tag() == Tags::TrailGeneral) wasHit = false;
}
