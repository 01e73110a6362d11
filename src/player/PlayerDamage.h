#pragma once
// The state right after a hit. For now it only remembers its controller.
#include "player/IPlayerState.h"

class PlayerDamage : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
