#include "store/FullSellSlot.h"

#include "platform/core/log.h"

UV_REGISTER_COMPONENT(FullSellSlot);

void FullSellSlot::OnDrop(uv::PointerEvent& event)
{
    (void)event;
    uv::log::Info("pointer up full sell");
    SellCarried();
}

void FullSellSlot::OnSubmit()
{
    SellCarried();
}

void FullSellSlot::SellCarried()
{
    // The carried stack is the store's current item (it was chosen when it was picked up); the drag
    // ends first, so the slot it left shows it again until the sale empties it.
    if (InventoryUIController* grid = controller.Get()) grid->CancelDrag();
    if (StoreController* store = storeController.Get()) store->SellFullStack();
}
