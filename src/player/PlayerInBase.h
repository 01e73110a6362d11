#pragma once
// The state inside the main base. It carries the same animation timings as walking; its behaviour comes with
// the base work.
#include "player/IPlayerState.h"
#include "player/VariationTimings.h"

class PlayerInBase : public IPlayerState, public VariationTimings {
public:
    PlayerController* PC = nullptr;

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
