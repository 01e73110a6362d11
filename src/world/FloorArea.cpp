/*
 * Turns a touch of the player's hit box into a change of current floor; without a FloorsManager
 * above, nothing changes.
 */
#include "world/FloorArea.h"

#include "platform/physics/physics.h"
#include "vocabulary/GameVocabulary.h"
#include "world/FloorsManager.h"
#include "world/PlayerFloor.h"

UV_REGISTER_COMPONENT(FloorArea);

void FloorArea::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() != Tags::PlayerHitBox) return;
    if (auto* floor = GetComponentInParent<FloorsManager>(true)) SetPlayerFloor(floor);
}
