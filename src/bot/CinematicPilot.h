#pragma once
// The bot in a cinematic or a conversation: while the player is held in its cinematic state it lets
// go of everything and presses the dialog button (the south face button, the interface's Submit)
// every few tenths of a second, as a player reading fast would: one press hurries the line, the next
// moves on, and the last line ends it. A cinematic without a dialog simply runs out.
#include "bot/BotPad.h"

class PlayerManager;

namespace uv {
class World;
}

class CinematicPilot {
public:
    /// Seconds between two presses of the dialog button.
    static constexpr double kPressEvery = 0.4;

    /// True while a cinematic holds the player (the bot does nothing else then).
    bool Step(uv::World& world, BotPad& pad, const PlayerManager& pm, double now);

private:
    bool held_ = false;
    double nextPress_ = 0;
};
