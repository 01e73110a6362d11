#pragma once
// Base of the screens that show slot arrays: the player's inventory, the store and the storage.
// Slot widgets talk to their screen through it.
#include <memory>

#include "items/IInventoryScreen.h"
#include "items/InventoryItem.h"
#include "items/Iinventory.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

class InventoryController : public uv::Component {
public:
    /// The screen component that draws the slots (an InventoryUIController), by its object.
    uv::ObjectRef UIController;
    /// The owner of the slot arrays shown: a component that implements Iinventory.
    uv::Ref<uv::Component> thisInventory;

    template <class V>
    void fields(V& v)
    {
        v("UIController", UIController);
    }

    /// The owner behind thisInventory, or none.
    Iinventory* ThisInventory() const { return dynamic_cast<Iinventory*>(thisInventory.Get()); }

    /// The screen behind UIController, or none.
    IInventoryScreen* Screen() const
    {
        uv::Object* object = UIController.Get();
        if (object == nullptr) return nullptr;
        for (const auto& component : object->Components()) {
            if (auto* screen = dynamic_cast<IInventoryScreen*>(component.get())) return screen;
        }
        return nullptr;
    }

    /// A drag over the screen's slots ended.
    virtual void OnEndDrag() = 0;
    /// Binds every screen slot to its model element again.
    virtual void UpdateSlots() = 0;
    /// True when every general slot holds an item (a stack with room left counts as occupied).
    virtual bool isInventoryFull() = 0;
    /// An entry was chosen on one of the screen's slots (pointer down, or Submit with no drag).
    virtual void ItemChosen(const std::shared_ptr<InventoryItem>& entry) { (void)entry; }
};
