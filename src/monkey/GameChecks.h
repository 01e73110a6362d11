#pragma once
// The monkey's checks of the player and the scene, made after every frame: the player is in one of
// its states with a finite position and its health within 0..max, and every loaded scene is one the
// game's build index lists.
#include <string>
#include <vector>

namespace uv {
class World;
}

/// One line per broken rule of the player in the scene (nothing without a player). Its state is
/// checked once `settled`: the controller picks its first state on its first frame. `lastState` is
/// the state it was seen in the frame before (for the breach line).
std::vector<std::string> CheckPlayer(bool settled, const std::string& lastState);
/// One line per loaded scene the game does not know, but for the world's own first scene
/// ("Untitled", which holds nothing once the start scene is loaded).
std::vector<std::string> CheckScenes(uv::World& world, int worldScene);
