#pragma once
// Components that only mark objects: an enemy's bullet and an enemy's attack area.
#include "platform/core/component.h"

class EnemyBullet : public uv::Component {};
class EnemyAtckArea : public uv::Component {};
