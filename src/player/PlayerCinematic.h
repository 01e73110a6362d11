#pragma once
// The state during dialogs and cinematics: no input reaches the player.
#include "player/IPlayerState.h"

class PlayerCinematic : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
