#pragma once
// The equipped pet in the world: it walks after the player along the floor's paths, stops and idles
// when it reaches the player's hit box (its trigger area), follows again when the player walks out
// of it, and jumps onto the player when it has fallen more than MaxDistance behind (stuck behind a
// wall, left on another floor). It faces the player. Its object starts as a child of the player's
// template and leaves the player on waking, so that it moves on its own.
#include <cstdint>

#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/navigation/navigation.h"

class PetController : public uv::Component {
public:
    /// States "Pet_Idle" and "Pet_Move".
    uv::Ref<uv::Animator> PetAnim;
    uv::Ref<uv::NavAgent> agent;
    /// Following the player.
    bool isChasing = true;
    uv::ObjectRef Player;
    /// Farther than this (units) from the player, the pet is put on the player.
    int32_t MaxDistance = 12;
    /// The distance to the player measured last.
    float DistancePlayer = 0;

    template <class V>
    void fields(V& v)
    {
        v("PetAnim", PetAnim);
        v("agent", agent);
        v("MaxDistance", MaxDistance);
    }
    static void operations(uv::Operations<PetController>& ops);

    /// Gives the pet's animator the animations of the player's pet.
    void UpdatePet();

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Halt();
    void Play(const char* state);
};
