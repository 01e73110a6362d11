#pragma once
// The state while the inventory screen is open: the player stands still (game time runs on);
// Menu and Pause close the screen.
#include "player/IPlayerState.h"
#include "player/InputHandlers.h"

class PlayerInventory : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override { handlers_.Clear(); }

private:
    InputHandlers handlers_;
};
