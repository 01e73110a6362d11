#pragma once
// An area near the ladder: while the player's hit box is inside, the player's ladder alert shows.
#include "platform/content/registry.h"
#include "platform/core/component.h"

class LadderClosness : public uv::Component {
public:
    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;
};
