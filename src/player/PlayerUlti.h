#pragma once
// The state while the ultimate ability starts. For now it only remembers its controller.
#include "player/IPlayerState.h"

class PlayerUlti : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
