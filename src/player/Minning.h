#pragma once
// The mining state. It holds the equipped pickaxe; the swing itself comes with the mining work.
#include "player/IPlayerState.h"
class Weapon;

class Minning : public IPlayerState {
public:
    PlayerController* PC = nullptr;
    /// The equipped pickaxe, or none.
    const Weapon* ActPickaxe = nullptr;
    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
