/*
 * Holds the callbacks a save manager registers and forwards each request to the matching one.
 * Setters and requests share one Hooks record, so a later registration replaces the earlier one
 * and an empty function removes it. Each request tests its callback first, because calling an
 * empty std::function throws.
 */
#include "progress/GameSaving.h"

#include <utility>

#include "platform/core/log.h"

namespace {
struct Hooks {
    std::function<void()> save;
    std::function<bool()> load;
    std::function<void()> newGame;
    std::function<bool()> exists;
};

Hooks& Registered()
{
    // Built on first use, so it is ready even for a registration made during static
    // initialisation.
    static Hooks hooks;
    return hooks;
}
}  // namespace

void GameSaving::SetSaver(std::function<void()> saver)
{
    Registered().save = std::move(saver);
}

void GameSaving::SaveGame()
{
    if (!Registered().save) {
        uv::log::Info("Save game data: no save manager present, nothing saved");
        return;
    }
    Registered().save();
}

void GameSaving::SetLoader(std::function<bool()> loader)
{
    Registered().load = std::move(loader);
}

bool GameSaving::LoadGame()
{
    if (!Registered().load) {
        uv::log::Info("Load game data: no save manager present, nothing loaded");
        return false;
    }
    return Registered().load();
}

void GameSaving::SetNewGame(std::function<void()> newGame)
{
    Registered().newGame = std::move(newGame);
}

void GameSaving::NewGame()
{
    if (!Registered().newGame) {
        uv::log::Info("New game: no save manager present, nothing reset");
        return;
    }
    Registered().newGame();
}

void GameSaving::SetSaveExists(std::function<bool()> exists)
{
    Registered().exists = std::move(exists);
}

bool GameSaving::SaveExists()
{
    // Asked afresh on every call; nothing is cached.
    return Registered().exists ? Registered().exists() : false;
}
