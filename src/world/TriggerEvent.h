#pragma once
// Raises OnEnter, OnStay (every physics step while inside) and OnExit for colliders tagged
// TargetTag in the area of its object.
#include <string>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class TriggerEvent : public uv::Component {
public:
    std::string TargetTag;
    uv::EventHook OnEnter;
    uv::EventHook OnStay;
    uv::EventHook OnExit;

    template <class V>
    void fields(V& v)
    {
        v("TargetTag", TargetTag);
        v("OnEnter", OnEnter);
        v("OnStay", OnStay);
        v("OnExit", OnExit);
    }

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerStay(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;
};
