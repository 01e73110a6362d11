#include "bot/CinematicPilot.h"

#include "player/PlayerController.h"
#include "player/PlayerManager.h"

bool CinematicPilot::Step(uv::World& world, BotPad& pad, const PlayerManager& pm, double now)
{
    const bool held = pm.PC != nullptr && pm.PC->Machine().Is(PlayerStateId::Cinematic);
    if (!held) {
        held_ = false;
        return false;
    }
    if (!held_) {
        // A cinematic begins: the stick and the buttons let go, the first press after a short look.
        held_ = true;
        pad.Release(world);
        nextPress_ = now + kPressEvery;
        return true;
    }
    if (now >= nextPress_) {
        pad.Tap(world, uv::input::GamepadButton::South);
        nextPress_ = now + kPressEvery;
    }
    return true;
}
