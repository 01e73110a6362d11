#pragma once
// Offering the player's use button: interactive props, the ladder exit and the lift show the
// on-screen Use button and add their action to the player's use hook while the player stands at
// them, and take both back when the player leaves.
#include <functional>

#include "platform/core/event.h"
#include "platform/core/handle.h"

class PlayerController;

namespace PlayerUse {

/// The controller of the scene's player, or none.
PlayerController* Controller();
/// Shows or hides the player's Use button (nothing without a player or a button), and remembers
/// which for the touch controls made again later in the scene.
void ShowButton(bool show);
/// Whether the Use button was last shown in the active scene (never yet: hidden).
bool Offered();

}  // namespace PlayerUse

/// One listener on the player's use hook, kept so it can be taken off again; it is taken off when
/// this goes away too.
class UseListener {
public:
    UseListener() = default;
    UseListener(const UseListener&) = delete;
    UseListener& operator=(const UseListener&) = delete;
    ~UseListener() { Remove(); }

    /// Adds `fn` to the current player's use hook, replacing this listener's earlier call.
    void Add(std::function<void()> fn);
    /// Takes the call off the hook it was added to (nothing when none was added).
    void Remove();
    bool Listening() const;

private:
    uv::ObjectRef player_;
    uv::ListenerId id_;
};
