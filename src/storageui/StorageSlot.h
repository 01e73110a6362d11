#pragma once
// A slot widget of the storage screen: the bag's slot, with the keyboard and gamepad focus moved by
// the storage screen (along the storage grid's usable slots, or by the slot's own links).
#include "inventoryui/InventorySlot.h"
#include "platform/ui/ui.h"
#include "storageui/NavigationLinks.h"

class StorageSlot : public InventorySlot {
public:
    NavigationLinks navigation;

    template <class V>
    void fields(V& v)
    {
        InventorySlot::fields(v);
        navigation.fields(v);
    }

    bool OnMove(uv::ui::MoveDirection direction) override;
};
