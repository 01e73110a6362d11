/*
 * Passes focus moves to the StorageController found through the slot's parents, or to the plain
 * inventory slot's handling when there is none.
 */
#include "storageui/StorageSlot.h"

#include "platform/content/registry.h"
#include "platform/core/object.h"
#include "storageui/StorageController.h"

UV_REGISTER_COMPONENT(StorageSlot);

bool StorageSlot::OnMove(uv::ui::MoveDirection direction)
{
    StorageController* screen = GetObject().GetComponentInParent<StorageController>();
    return screen != nullptr ? screen->MoveFocus(*this, navigation, direction) : InventorySlot::OnMove(direction);
}
