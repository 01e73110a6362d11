#pragma once
// The exit area of a found ladder. While the player's hit box is inside, the use button is offered:
// using it starts the biome's floor change and raises OnEnterLadder. Every frame while the area is
// active the compass points from the player to it.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "world/PlayerUse.h"

class ChangeFloor : public uv::Component {
public:
    /// Raised by the use button together with the floor change.
    uv::EventHook OnEnterLadder;

    template <class V>
    void fields(V& v)
    {
        v("OnEnterLadder", OnEnterLadder);
    }

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    /// Withdraws what entering offered.
    void Leave();

    UseListener use_;
    bool offered_ = false;
};
