#pragma once
// On the touch controls' Use button: the button shows only while something is there to use. The
// controls are made again after a pause or a screen, so on creation the button takes the state the
// props last gave it in this scene (hidden at first).
#include "platform/content/registry.h"
#include "platform/core/component.h"

class UseButtonShown : public uv::Component {
protected:
    void Awake() override;
};
