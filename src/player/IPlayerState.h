#pragma once
// The interface of every player state. The controller calls OnEnterState when the state becomes
// current, FrameUpdate every frame and PhysicsUpdate every fixed step while it is current, and
// OnExitState when another state replaces it.
class PlayerController;

class IPlayerState {
public:
    virtual ~IPlayerState() = default;
    virtual void OnEnterState(PlayerController& controller) = 0;
    virtual void FrameUpdate() = 0;
    virtual void PhysicsUpdate() = 0;
    virtual void OnExitState() = 0;
};
