#pragma once
// A trigger relay on one of an enemy's ranges. The aggro and attack ranges react to the player's
// hit box; the maximum-follow range (isMaxRange) to the hit box of its own enemy. For a matching
// collider entering, staying in or leaving the area it raises OnEnter, OnStay or OnExit, which the
// template binds to the controller's transitions.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class EnemyTriggers : public uv::Component {
public:
    uv::EventHook OnEnter;
    uv::EventHook OnStay;
    uv::EventHook OnExit;
    bool isMaxRange = false;

    template <class V>
    void fields(V& v)
    {
        v("OnEnter", OnEnter);
        v("OnStay", OnStay);
        v("OnExit", OnExit);
        v("isMaxRange", isMaxRange);
    }

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerStay(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;

private:
    bool Matches(const uv::Collider& other) const;
};
