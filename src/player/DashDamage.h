#pragma once
// Marks a dash damage area of the player; whoever it touches decides the damage.
#include "platform/core/component.h"

class DashDamage : public uv::Component {};
