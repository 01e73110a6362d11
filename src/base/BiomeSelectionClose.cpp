/*
 * Offers a Close operation that passes the request to the current player's controller and does
 * nothing when there is none.
 */
#include "base/BiomeSelectionClose.h"

#include "player/PlayerController.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(BiomeSelectionClose);

void BiomeSelectionClose::operations(uv::Operations<BiomeSelectionClose>& ops)
{
    ops.Add("Close", &BiomeSelectionClose::Close);
}

void BiomeSelectionClose::Close()
{
    PlayerManager* pm = PlayerManager::current();
    if (pm != nullptr && pm->PC != nullptr) pm->PC->CloseBiomeSelection();
}
