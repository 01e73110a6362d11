/*
 * Samples the world on each call of Look, so whatever appears and goes between two calls is not
 * noted.
 */
#include "monkey/Reach.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

void Reach::Note(std::vector<std::string>& list, const std::string& name)
{
    // The linear search keeps the order first seen, and empty names are dropped.
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

void Reach::Look(uv::World& world)
{
    if (const uv::SceneInfo* scene = world.Scene(world.ActiveScene())) Note(scenes_, scene->name);
    for (const uv::Canvas* canvas : world.FindAll<uv::Canvas>(false)) {
        if (canvas->Enabled() && !canvas->GetObject().IsDestroying()) Note(screens_, canvas->GetObject().Name());
    }
    // Between scenes there may be no player or controller; states are skipped then.
    if (const PlayerManager* pm = PlayerManager::current(); pm != nullptr && pm->PC != nullptr) {
        const std::string_view state = pm->PC->CurrentStateName();
        if (state != "none") Note(states_, std::string(state));
    }
}

std::string Reach::List(const std::vector<std::string>& names)
{
    // Two names give "2 (a, b)", and an empty list gives "0 ()".
    std::string out = std::to_string(names.size()) + " (";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out + ")";
}
