#pragma once
// Saving and loading the whole game from anywhere below the save manager: the save manager
// registers how it saves, loads, starts a new game and tells whether a save exists; until one is
// present a save or a load only logs that there is none.
#include <functional>

namespace GameSaving {

/// Registers the save of the game's save manager (none: forget it).
void SetSaver(std::function<void()> saver);
/// Saves the game through the registered save manager; without one, logs that none is present.
void SaveGame();

/// Registers the load of the save manager: it returns true when a save file was read and applied.
void SetLoader(std::function<bool()> loader);
/// Loads the game through the registered save manager. False without one or without a save.
bool LoadGame();

/// Registers the new game of the save manager: every saved record back to its new-game values
/// (the scenes' settings), then the save file written over.
void SetNewGame(std::function<void()> newGame);
/// Starts a new game through the registered save manager; without one, logs and does nothing.
void NewGame();

/// Registers the save manager's test of whether a save file exists on this machine.
void SetSaveExists(std::function<bool()> exists);
/// True when a save file exists (false without a save manager).
bool SaveExists();

}  // namespace GameSaving
