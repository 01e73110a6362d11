#pragma once
// The death screen's way out, on the death canvas: its button, Enter or the gamepad's south
// button (the menu's Submit) return the player to the base through the player's GoToMenu.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class DeathScreenControl : public uv::Component {
public:
    static void operations(uv::Operations<DeathScreenControl>& ops);

    /// GoToMenu of the current player.
    void ReturnToBase();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uv::ListenerId submit_;
};
