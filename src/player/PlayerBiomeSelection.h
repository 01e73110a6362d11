#pragma once
// The state while the lift's biome selection is open: the gameplay actions are off and only the
// menu actions work; Cancel closes the selection and puts the player back in the base.
#include "player/IPlayerState.h"
#include "player/InputHandlers.h"

class PlayerBiomeSelection : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    /// Removes its handler and hands the input back to the gameplay actions.
    void OnExitState() override;

private:
    InputHandlers handlers_;
};
