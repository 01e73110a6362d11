#pragma once
// The state while the lift's biome selection is open. For now it only remembers its controller.
#include "player/IPlayerState.h"

class PlayerBiomeSelection : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
