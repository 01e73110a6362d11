#pragma once
// The manager of a boss scene: on creation it puts the player into normal play (movement state,
// the on-screen controls, in the mine) on the arena's floor, so that the boss and the enemies it
// brings count for that floor. Its ReturnToBase is the way out once the boss is beaten: the game
// is saved (with the loot and the biome reached) and the player goes back to the base, where
// ReturnMessage is shown.
#include <string>

#include "flow/ChangeScene.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class FloorsManager;

class BossLevelManager : public uv::Component {
public:
    /// The arena's floor (the scene's first floor when not set).
    uv::Ref<FloorsManager> ArenaFloor;
    /// The way back to the base.
    uv::Ref<ChangeScene> changeScene;
    /// The key of the message the base shows on the player's return (none when empty).
    std::string ReturnMessage;

    template <class V>
    void fields(V& v)
    {
        v("ArenaFloor", ArenaFloor);
        v("changeScene", changeScene);
        v("ReturnMessage", ReturnMessage);
    }
    static void operations(uv::Operations<BossLevelManager>& ops);

    /// Saves and returns to the base. Once per visit.
    void ReturnToBase();

protected:
    void Awake() override;

private:
    bool leaving_ = false;
};
