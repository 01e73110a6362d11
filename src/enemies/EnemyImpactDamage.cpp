#include "enemies/EnemyImpactDamage.h"

#include <string_view>

#include "enemies/EnemyController.h"
#include "enemies/EnemyDashDamage.h"
#include "enemies/EnemyMarkers.h"
#include "enemies/Trail.h"
#include "items/Weapon.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/BulletObject.h"
#include "player/PlayerAtckArea.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(EnemyImpactDamage);
UV_REGISTER_COMPONENT(EnemyDashDamage);
UV_REGISTER_COMPONENT(EnemyBullet);
UV_REGISTER_COMPONENT(EnemyAtckArea);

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

/// The damage unit of a bomb area (its own damage source); bombs hit enemies a hundredfold.
int BombDamage(const uv::Collider& bomb)
{
    const auto* source = bomb.GetComponent<IDamageSource>();
    return source != nullptr ? source->DamageToPlayer() : 0;
}

}  // namespace

void EnemyImpactDamage::RememberShape()
{
    if (remembered_) return;
    if (auto* capsule = EnemyCollider.Get()) {
        templateSize_ = capsule->Size();
        templateTrigger_ = capsule->IsTrigger();
        remembered_ = true;
    }
}

void EnemyImpactDamage::RestoreHitBox()
{
    if (auto* capsule = EnemyCollider.Get(); capsule != nullptr && remembered_) {
        capsule->SetSize(templateSize_);
        capsule->SetTrigger(templateTrigger_);
    }
    GetObject().SetLayer(LayerOf(GameLayers::Enemies));
    if (auto* area = EnemyDashCollider.Get()) area->SetActive(false);
}

void EnemyImpactDamage::OnTriggerEnter(uv::Collider& other)
{
    EnemyController* ec = Ec.Get();
    if (ec == nullptr) return;
    const std::string_view tag = other.Tag();
    int damage = 0;
    if (tag == Tags::PlayerAtckArea || tag == Tags::PlayerMinningArea) {
        if (ec->isDeath() || wasHit) return;
        damage = SwingDamage(other);
    } else if (tag == Tags::PlayerDashAtckArea || tag == Tags::PlayerDashMinningArea) {
        if (ec->isDeath() || wasHit) return;
        damage = DashHitDamage();
    } else if (tag == Tags::PlayerBullet) {
        if (wasHit) return;
        const auto* bullet = other.GetComponent<BulletObject>();
        damage = bullet != nullptr ? bullet->GetBulletDamage() : 0;
    } else if (tag == Tags::BombEnemy || tag == Tags::BombGeneral) {
        if (wasHit) return;
        damage = BombDamage(other) * 100;
    } else {
        return;
    }
    wasHit = true;
    ec->DamageEnemy(damage);
    if (tag == Tags::BombEnemy || tag == Tags::BombGeneral) uv::log::Info("damage bomb");
}

void EnemyImpactDamage::OnTriggerStay(uv::Collider& other)
{
    const std::string_view tag = other.Tag();
    if (tag != Tags::TrailPlayer && tag != Tags::TrailGeneral) return;
    EnemyController* ec = Ec.Get();
    const auto* trail = other.GetComponent<Trail>();
    if (ec != nullptr && trail != nullptr) ec->TrailDamage(trail->Damage * 10);
}

void EnemyImpactDamage::OnTriggerExit(uv::Collider& other)
{
    if (IsHitTag(other.Tag())) wasHit = false;
}
