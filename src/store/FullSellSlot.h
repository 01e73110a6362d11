#pragma once
// The whole-stack sell slot: a stack of the player's dragged here and let go is sold whole, as is
// the stack carried here with the keyboard or gamepad and put down with Submit.
#include "inventoryui/InventoryUIController.h"
#include "platform/content/registry.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "store/StoreController.h"

class FullSellSlot : public uv::Selectable, public uv::DropHandler {
public:
    /// The player grid whose drag ends here, and the store that buys.
    uv::Ref<InventoryUIController> controller;
    uv::Ref<StoreController> storeController;

    template <class V>
    void fields(V& v)
    {
        selectableFields(v);
        v("controller", controller);
        v("storeController", storeController);
    }

    void OnDrop(uv::PointerEvent& event) override;
    void OnSubmit() override;

private:
    void SellCarried();
};
