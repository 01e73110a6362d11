#pragma once
// The state inside the main base. It carries the same animation timings as walking; its behaviour comes with
// the base work.
#include "player/IPlayerState.h"

class PlayerInBase : public IPlayerState {
public:
    PlayerController* PC = nullptr;
    bool canIdleChange = true;
    bool canWalkChange = true;
    float walkMinTimeChange = 3;
    float walkMaxTimeChange = 6;
    float idleMinTimeChange = 1;
    float idleMaxTimeChange = 3;

    template <class V>
    void fields(V& v)
    {
        v("canIdleChange", canIdleChange);
        v("canWalkChange", canWalkChange);
        v("walkMinTimeChange", walkMinTimeChange);
        v("walkMaxTimeChange", walkMaxTimeChange);
        v("idleMinTimeChange", idleMinTimeChange);
        v("idleMaxTimeChange", idleMaxTimeChange);
    }

    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
