#pragma once
// The state while the ultimate ability starts: the player stands through the ability's animation
// and is back in the movement state a second (of game time) later. The ability's own effect is
// run by the ability controller.
#include "player/IPlayerState.h"

class PlayerUlti : public IPlayerState {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
