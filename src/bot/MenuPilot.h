#pragma once
// How the bot works a menu as a player with a pad does: it reads the buttons the screen shows by
// the text of their labels, moves the keyboard/gamepad focus with the d-pad towards the one it
// wants and presses the south button once that one has the focus.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace uv {
class Button;
class World;
}  // namespace uv
class BotPad;

/// A button a player can press now: interactable, shown, with the text of its shown labels.
struct SeenButton {
    uv::Button* button = nullptr;
    /// The labels' texts in tree order, joined by spaces ("FLOOR 5", "New game").
    std::string text;
    /// The middle of the button, screen pixels from the top-left.
    uv::Vec2 centre;
};

class MenuPilot {
public:
    /// Every button a player can press now, in the order the canvases hold them.
    static std::vector<SeenButton> Buttons(uv::World& world);
    /// The first button whose text is exactly `text`, or none.
    static const SeenButton* Find(const std::vector<SeenButton>& buttons, const std::string& text);

    /// One step towards pressing `target`: a d-pad tap from the focused widget towards it, or the
    /// south button when it has the focus. Taps are a few frames apart, as a thumb makes them.
    /// True on the frame it pressed.
    bool Press(uv::World& world, BotPad& pad, const SeenButton& target, double now);

private:
    double nextAt_ = 0;
};
