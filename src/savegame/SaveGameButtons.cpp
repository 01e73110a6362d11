/*
 * Looks up the current save manager on each press, so no pointer to a destroyed one is held, and
 * passes the call on; without a manager it logs a warning and does nothing else.
 */
#include "savegame/SaveGameButtons.h"

#include "platform/core/log.h"
#include "savegame/SaveGameManager.h"

UV_REGISTER_COMPONENT(SaveGameButtons);

void SaveGameButtons::operations(uv::Operations<SaveGameButtons>& ops)
{
    ops.Add("Save", &SaveGameButtons::Save);
    ops.Add("Load", &SaveGameButtons::Load);
}

void SaveGameButtons::Save()
{
    if (SaveGameManager* manager = SaveGameManager::current()) {
        manager->SaveGameData();
    } else {
        uv::log::Warn("SaveGameButtons: no save manager present; nothing saved");
    }
}

void SaveGameButtons::Load()
{
    if (SaveGameManager* manager = SaveGameManager::current()) {
        // The result is dropped because LoadGameData logs a failed load itself.
        manager->LoadGameData();
    } else {
        uv::log::Warn("SaveGameButtons: no save manager present; nothing loaded");
    }
}
