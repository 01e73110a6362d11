/*
 * Turns a collider that touched an enemy into a damage number in two steps: the tag gives the
 * kind, and the kind decides where the damage is looked up. Swings, bullets and bombs carry their
 * source on the collider, while a dash asks the player's controller. An unknown tag or a missing
 * source ends in 0.
 */
#include "player/PlayerHits.h"

#include "items/Weapon.h"
#include "platform/physics/physics.h"
#include "player/BulletObject.h"
#include "player/IDamageSource.h"
#include "player/PlayerAtckArea.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "vocabulary/GameVocabulary.h"

namespace PlayerHits {

Kind KindOf(std::string_view tag)
{
    if (tag == Tags::PlayerAtckArea || tag == Tags::PlayerMinningArea) return Kind::Swing;
    if (tag == Tags::PlayerDashAtckArea || tag == Tags::PlayerDashMinningArea) return Kind::Dash;
    if (tag == Tags::PlayerBullet) return Kind::Bullet;
    if (tag == Tags::BombEnemy || tag == Tags::BombGeneral) return Kind::Bomb;
    return Kind::None;
}

int Damage(const uv::Collider& other, Kind kind)
{
    switch (kind) {
    case Kind::Swing: {
        const auto* swing = other.GetComponent<PlayerAtckArea>();
        return swing != nullptr && swing->weapon ? swing->weapon->WeaponDamage : 0;
    }
    case Kind::Dash: {
        PlayerManager* pm = PlayerManager::current();
        // The dash reads the tool held at the moment of the hit: a WeaponDamage of 10 with a
        // DashExtraDamage of 5 gives 15.
        const Weapon* tool = pm != nullptr && pm->PC != nullptr ? pm->PC->GetActTool() : nullptr;
        return tool != nullptr ? tool->WeaponDamage + tool->DashExtraDamage : 0;
    }
    case Kind::Bullet: {
        const auto* bullet = other.GetComponent<BulletObject>();
        return bullet != nullptr ? bullet->GetBulletDamage() : 0;
    }
    case Kind::Bomb: {
        const auto* source = other.GetComponent<IDamageSource>();
        // A bomb source reporting 2 deals 200 here.
        return source != nullptr ? source->DamageToPlayer() * 100 : 0;
    }
    case Kind::None: break;
    }
    return 0;
}

}  // namespace PlayerHits
