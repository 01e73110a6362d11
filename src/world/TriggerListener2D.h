#pragma once
// Raises its hooks when a collider with the tag `_tag` enters or leaves the area of its object.
#include <string>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class TriggerListener2D : public uv::Component {
public:
    std::string _tag;
    uv::EventHook _onTriggerEnter;
    uv::EventHook _onTriggerExit;

    template <class V>
    void fields(V& v)
    {
        v("_tag", _tag);
        v("_onTriggerEnter", _onTriggerEnter);
        v("_onTriggerExit", _onTriggerExit);
    }

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;
};
