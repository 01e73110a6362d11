#pragma once
// The player's inventory screen as a slot-array owner: it shows the inventory manager's arrays and
// hands a stack dropped on its sell slot to the store.
// The drawing side is the screen on UIController (an InventoryUIController): the end of a drag is
// handed to it, and UpdateSlots binds its slots to the inventory manager's arrays.
#include "items/InventoryController.h"
#include "platform/core/handle.h"

class InventoryPlayer : public InventoryController {
public:
    /// The store that receives a whole stack dropped on the sell slot (a StoreController), by its object.
    uv::ObjectRef storeController;

    template <class V>
    void fields(V& v)
    {
        InventoryController::fields(v);
        v("storeController", storeController);
    }

    void OnEndDrag() override;
    void UpdateSlots() override;
    bool isInventoryFull() override;

protected:
    /// Shows the inventory manager.
    void Awake() override;
};
