#pragma once
// The player's death state. Its behaviour (the death screen) comes with the death work; for now it only
// remembers its controller.
#include "player/IPlayerState.h"

class PlayerDeath : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
