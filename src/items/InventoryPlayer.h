#pragma once
// The player's inventory screen as a slot-array owner: it shows the inventory manager's arrays and
// hands a stack dropped on its sell slot to the store.
//
// The drawing side (InventoryUIController and its slot widgets) is still to come: until then
// OnEndDrag and UpdateSlots have no screen to work on and only say so in the log.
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
