#pragma once
// Logs every press on its widget with the pointer's number: "<name> pointer id 1" (the mouse is
// its own number, each finger another), to see several touches at once arrive apart.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class MultiTouchDebug : public uv::Component, public uv::PointerDownHandler {
public:
    template <class V>
    void fields(V&)
    {
    }
    void OnPointerDown(uv::PointerEvent& event) override;
};
