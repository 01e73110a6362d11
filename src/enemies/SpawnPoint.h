#pragma once
// A place where the spawner may put an enemy: only while no spawn-limit area ("Spawn/Limit", carried
// by the player or the camera) overlaps its trigger, so enemies never appear in sight.
#include "platform/content/registry.h"
#include "platform/core/component.h"

class SpawnPoint : public uv::Component {
public:
    bool canSpawn = true;

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;
};
