#pragma once
// Where the player's body stands on the ground, from its middle, and the room a path the bot walks
// keeps beside holes and walls.
#include "platform/core/math.h"

namespace bot_feet {
inline constexpr uv::Vec2 kFeet{0, -0.2f};
inline constexpr float kPathRadius = 0.4f;
}  // namespace bot_feet
