#pragma once
// What the player's hits are worth to an enemy or a boss whose hit box they enter, told apart by the
// tag of what entered: a swing of the weapon or pickaxe in hand, a dash through it, a bullet, a bomb.
#include <string_view>

namespace uv {
class Collider;
}

namespace PlayerHits {

enum class Kind { None, Swing, Dash, Bullet, Bomb };

/// The kind of hit a collider with this tag deals ("Player/AtckArea", "Bomb/Enemy", ...), or None.
Kind KindOf(std::string_view tag);
/// The damage: the swinging tool's WeaponDamage; the tool in hand's WeaponDamage plus its
/// DashExtraDamage; the bullet's damage; a bomb's damage unit a hundredfold. 0 when the collider
/// lacks what it needs.
int Damage(const uv::Collider& other, Kind kind);

}  // namespace PlayerHits
