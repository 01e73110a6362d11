#pragma once
// The state while the game is paused. For now it only remembers its controller.
#include "player/IPlayerState.h"

class PlayerPause : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
