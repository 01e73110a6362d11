#pragma once
// Marks the player's item-magnet area (the child tagged "Player/ItemMagnet"): dropped items that
// enter it follow it. It has no behaviour of its own.
#include "platform/core/component.h"

class MagnetisimItems : public uv::Component {};
