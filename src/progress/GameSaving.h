#pragma once
// Saving the whole game from anywhere below the save manager: the save manager registers how it
// saves; until one is present a save only logs that there is none.
#include <functional>

namespace GameSaving {

/// Registers the save of the game's save manager (none: forget it).
void SetSaver(std::function<void()> saver);
/// Saves the game through the registered save manager; without one, logs that none is present.
void SaveGame();

}  // namespace GameSaving
