/*
 * Records the floor, and the biome if asked, when the player's hit box enters. Taking the maximum
 * means that going back from floor 5 to 3 keeps 5.
 */
#include "world/SetLastFloor.h"

#include <algorithm>

#include "platform/physics/physics.h"
#include "progress/LevelsProgressManager.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(SetLastFloor);

void SetLastFloor::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() != Tags::PlayerHitBox) return;
    LevelsProgressManager* progress = LevelsProgressManager::current();
    if (progress == nullptr) return;
    progress->LastFloor = std::max(progress->LastFloor, FloorIndex);
    if (SetBiome) progress->LastBiome = std::max(progress->LastBiome, BiomeIndex);
}
