/*
 * Switches canSpawn off when a collider tagged Tags::SpawnLimit enters the trigger and on when one
 * leaves; other tags change nothing.
 */
#include "enemies/SpawnPoint.h"

#include "platform/physics/physics.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(SpawnPoint);

void SpawnPoint::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() == Tags::SpawnLimit) canSpawn = false;
}

void SpawnPoint::OnTriggerExit(uv::Collider& other)
{
    if (other.Tag() == Tags::SpawnLimit) canSpawn = true;
}
