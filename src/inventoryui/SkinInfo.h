#pragma once
// The skin picture of the bag: pressed, the panel describes the skin the player wears.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class InventoryUIController;

class SkinInfo : public uv::Component, public uv::PointerDownHandler {
public:
    uv::Ref<InventoryUIController> controller;

    template <class V>
    void fields(V& v)
    {
        v("controller", controller);
    }

    void OnPointerDown(uv::PointerEvent& event) override;
};
