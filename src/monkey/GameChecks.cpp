/*
 * Checks the player and the loaded scenes against fixed rules and returns a line of text for each
 * rule found broken. Both functions keep nothing between calls: the caller passes in what depends
 * on earlier frames, namely whether the player has settled, its last state name and the id of the
 * world's first scene. An empty result means no rule was broken.
 */
#include "monkey/GameChecks.h"

#include <cmath>

#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

std::vector<std::string> CheckPlayer(bool settled, const std::string& lastState)
{
    std::vector<std::string> out;
    PlayerManager* pm = PlayerManager::current();
    // A player that is being destroyed or is inactive counts as no player, so its values are not
    // judged.
    if (pm == nullptr || pm->GetObject().IsDestroying() || !pm->GetObject().ActiveInHierarchy()) return out;
    const uv::Vec2 at = pm->GetObject().Position();
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
        out.push_back("the player stands at a position that is not finite (" + std::to_string(at.x) + ", " +
                      std::to_string(at.y) + ")");
    }
    const int32_t health = pm->ActPlayerHealth();
    if (health < 0 || health > pm->MaxPlayerHealth) {
        out.push_back("the player's health " + std::to_string(health) + " is outside 0.." +
                      std::to_string(pm->MaxPlayerHealth));
    }
    const PlayerController* pc = pm->PC;
    if (settled && pc != nullptr && pc->GetObject().ActiveInHierarchy()) {
        const auto state = pc->Machine().Current();
        // A machine without a current state gives -1, which the range check below reports together
        // with ids above Other.
        const int id = state ? static_cast<int>(*state) : -1;
        if (id < 0 || id > static_cast<int>(PlayerStateId::Other)) {
            out.push_back("the player is in no known state (" + std::string(pc->CurrentStateName()) + "; the frame before: " +
                          lastState + ")");
        } else if (pc->ActState() == nullptr) {
            out.push_back("the player's state " + std::string(pc->CurrentStateName()) + " has no state object");
        }
    }
    return out;
}

std::vector<std::string> CheckScenes(uv::World& world, int worldScene)
{
    std::vector<std::string> out;
    const auto& index = uv::resources::SceneIndex();
    for (const uv::SceneInfo& scene : world.Scenes()) {
        // Scenes not loaded yet are passed over, as are the persistent scene and the world's first
        // one, which are not expected in the index.
        if (!scene.loaded || scene.id == world.PersistentScene() || scene.id == worldScene) continue;
        bool known = false;
        // Empty index entries match nothing, so a loaded scene without a name is reported.
        for (const std::string& name : index) known = known || (!name.empty() && name == scene.name);
        if (!known) out.push_back("scene '" + scene.name + "' is loaded but the game's scene index does not list it");
    }
    return out;
}
