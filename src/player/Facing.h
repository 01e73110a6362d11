#pragma once
// Which way the player and the gun in hand face: the player's sprite flips left or right with its
// horizontal scale, and the gun's pivot flips upside down with it so that the gun stays upright.
#include "platform/core/math.h"

namespace uv {
class Object;
}

namespace Facing {

/// Turns the player to the horizontal part of `direction` (unchanged for a vertical or no direction).
void TowardsMovement(uv::Object& player, uv::Vec2 direction);
/// Turns the player, and the gun with it, right or left towards an aim.
void TowardsAim(uv::Object& player, uv::Object* gun, bool facesRight);
/// Flips the gun (when there is one) the way the player faces.
void GunFollowsPlayer(const uv::Object& player, uv::Object* gun);

}  // namespace Facing
