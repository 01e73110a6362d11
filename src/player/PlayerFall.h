#pragma once
// The state of falling into a hole. For now it only remembers its controller.
#include "player/IPlayerState.h"

class PlayerFall : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
