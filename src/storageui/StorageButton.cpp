/*
 * Passes focus moves, with this button's own links, to the StorageController found among its
 * parents; where there is none, the ordinary uv::Button movement applies.
 */
#include "storageui/StorageButton.h"

#include "platform/core/object.h"
#include "storageui/StorageController.h"

UV_REGISTER_COMPONENT(StorageButton);

void StorageButton::operations(uv::Operations<StorageButton>& ops)
{
    ops.Add("SetInteractable", &StorageButton::SetInteractable);
}

bool StorageButton::OnMove(uv::ui::MoveDirection direction)
{
    StorageController* screen = GetObject().GetComponentInParent<StorageController>();
    return screen != nullptr ? screen->MoveFocus(*this, navigation, direction) : uv::Button::OnMove(direction);
}
