#pragma once
// What a slot-array owner (InventoryController) asks of the screen that draws its slots. The
// screen sits above the items library; the owner finds it on its UIController object.
#include "items/InventoryItem.h"
#include "vocabulary/GameVocabulary.h"

class IInventoryScreen {
public:
    virtual ~IInventoryScreen() = default;

    /// Ends the drag in progress over the screen's slots (a drop, or a drag given up).
    virtual void OnEndDrag() = 0;
    /// Binds the screen slots of `kind` to the elements of `model`: slot i shows element i when it
    /// holds an item, otherwise a new empty entry (the model is left as it is).
    virtual void BindSlots(SlotType kind, const InventorySlots& model) = 0;

protected:
    IInventoryScreen() = default;
    IInventoryScreen(const IInventoryScreen&) = default;
    IInventoryScreen& operator=(const IInventoryScreen&) = default;
};
