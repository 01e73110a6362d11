#pragma once
// How much of the game a monkey run reached: the scenes that were active, the screens (canvases)
// that were shown and the player's states that were entered, each in the order first seen.
#include <string>
#include <vector>

namespace uv {
class World;
}

class Reach {
public:
    /// Notes what the world shows now.
    void Look(uv::World& world);
    const std::vector<std::string>& Scenes() const { return scenes_; }
    const std::vector<std::string>& Screens() const { return screens_; }
    const std::vector<std::string>& States() const { return states_; }
    /// "N (a, b, c)".
    static std::string List(const std::vector<std::string>& names);

private:
    static void Note(std::vector<std::string>& list, const std::string& name);
    std::vector<std::string> scenes_;
    std::vector<std::string> screens_;
    std::vector<std::string> states_;
};
