#pragma once
// The state for walking in the main base: the stick walks the player with the same mapping, body
// step and walk, run and idle animation as in a mine, but without a tool in hand, so there is no
// targeting, no gun, and no attack, mining, dash or ultimate ability. Weapon swap, menu, use and
// pause work as while walking in a mine.
#include "player/IPlayerState.h"
#include "player/WalkCycle.h"

class PlayerInBase : public IPlayerState, public WalkCycle {
public:
    template <class V>
    void fields(V& v)
    {
        VariationTimings::fields(v);
    }

    PlayerInBase() = default;
    ~PlayerInBase() override;

    void OnEnterState(PlayerController& controller) override;
    void FrameUpdate() override { AnimateWalk(true); }
    void PhysicsUpdate() override;
    /// Removes its handlers; the variation flags are left as they are.
    void OnExitState() override { handlers_.Clear(); }
};
