#pragma once
// The build's version after the text its label already has ("Version " becomes
// "Version 0.1.0-243-g1234abc"), once, when the label is made: the main menu and the pause menu.
#include "platform/content/registry.h"
#include "platform/core/component.h"

class GetApplicationVersion : public uv::Component {
public:
    template <class V>
    void fields(V&)
    {
    }

protected:
    void Awake() override;
};
