/*
 * Stores facing in the sign of the local scale, so GunFollowsPlayer can read it back from the
 * player without a separate flag.
 */
#include "player/Facing.h"

#include "platform/core/object.h"

namespace {
constexpr uv::Vec2 kRight{1, 1};
constexpr uv::Vec2 kLeft{-1, 1};
constexpr uv::Vec2 kGunRight{1, 1};
// Negative on both axes, which equals a half turn rather than a mirror image.
constexpr uv::Vec2 kGunLeft{-1, -1};
}  // namespace

void Facing::TowardsMovement(uv::Object& player, uv::Vec2 direction)
{
    if (direction.x > 0)
        player.SetLocalScale(kRight);
    else if (direction.x < 0)
        player.SetLocalScale(kLeft);
}

void Facing::TowardsAim(uv::Object& player, uv::Object* gun, bool facesRight)
{
    player.SetLocalScale(facesRight ? kRight : kLeft);
    if (gun != nullptr) gun->SetLocalScale(facesRight ? kGunRight : kGunLeft);
}

void Facing::GunFollowsPlayer(const uv::Object& player, uv::Object* gun)
{
    // An x scale of exactly 0 counts as facing right.
    if (gun != nullptr) gun->SetLocalScale(player.LocalScale().x >= 0 ? kGunRight : kGunLeft);
}
