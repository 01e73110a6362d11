#pragma once
// The state while the game is paused: the player stands still; Menu and Pause close the pause.
#include "player/IPlayerState.h"
#include "player/InputHandlers.h"

class PlayerPause : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override { handlers_.Clear(); }

private:
    InputHandlers handlers_;
};
