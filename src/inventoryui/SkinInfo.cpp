/*
 * A press passes the worn skin to the screen's SetActiveItem; without a screen or a player manager
 * it does nothing.
 */
#include "inventoryui/SkinInfo.h"

#include "inventoryui/InventoryUIController.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(SkinInfo);

void SkinInfo::OnPointerDown(uv::PointerEvent&)
{
    InventoryUIController* screen = controller.Get();
    const PlayerManager* pm = PlayerManager::current();
    if (screen == nullptr || pm == nullptr) return;
    screen->SetActiveItem(pm->ActSkin.get());
}
