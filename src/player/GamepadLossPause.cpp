// A gamepad unplugged while the player is in play (walking, fighting, mining on a floor, or in the
// base) opens the pause menu, as losing the window's focus does: nothing hurts a player who just
// lost their controls. The input manager, below the player, raises the event; the player answers
// it here from the start of the program.
#include "input/InputManager.h"
#include "player/PlayerManager.h"

namespace {

[[maybe_unused]] const uv::ListenerId g_pauseOnGamepadLoss =
    InputManager::GamepadDisconnected().Add([] { PlayerManager::PauseIfPlaying(); });

}  // namespace
