#pragma once
// The state while the inventory screen is open. For now it only remembers its controller.
#include "player/IPlayerState.h"

class PlayerInventory : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
