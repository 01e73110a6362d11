#pragma once
// The state while the store is open: the player stands still; the store screen itself closes it,
// so Menu and Pause do nothing here.
#include "player/IPlayerState.h"
#include "player/InputHandlers.h"

class PlayerStore : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override { handlers_.Clear(); }

private:
    InputHandlers handlers_;
};
