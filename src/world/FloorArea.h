#pragma once
// A floor's own area: when the player's hit box enters it, the floor it belongs to (the nearest
// FloorsManager up from the area) becomes the player's current floor.
#include "platform/content/registry.h"
#include "platform/core/component.h"

class FloorArea : public uv::Component {
public:
    void OnTriggerEnter(uv::Collider& other) override;
};
