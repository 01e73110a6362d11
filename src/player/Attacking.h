#pragma once
// The attacking state. It holds the equipped weapon and the weapon pivots; the attack itself comes with the
// combat work.
#include "platform/handle.h"
#include "player/IPlayerState.h"

class Weapon;

class Attacking : public IPlayerState {
public:
    PlayerController* PC = nullptr;
    /// The equipped weapon, or none.
    const Weapon* ActWeapon = nullptr;
    /// The pivot that carries the ranged weapon (none until the combat work sets it).
    uv::ObjectRef GunPivot;
    /// Where bullets leave the gun (none until the combat work sets it).
    uv::ObjectRef ShootingPoint;
    void OnEnterState(PlayerController& controller) override { PC = &controller; }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override {}
};
