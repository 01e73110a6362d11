#pragma once
// How the bot works a menu as a player with a pad does: it reads the buttons the screen shows by
// the text of their labels, moves the keyboard/gamepad focus with the d-pad towards the one it
// wants and presses the south button once that one has the focus.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace uv {
class Button;
class Component;
class Selectable;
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
    /// The same for any widget that takes the focus (a slot of the bag or the store).
    bool Press(uv::World& world, BotPad& pad, const uv::Selectable& target, double now);
    /// One d-pad step towards `target`; true once it has the focus (nothing is pressed then).
    bool Focus(uv::World& world, BotPad& pad, const uv::Selectable& target, double now);
    /// One d-pad step towards `target` along a shortest route over `widgets` (the widgets the focus
    /// can take, FocusRoute); true once `target` has the focus. Without a route, nothing is pressed
    /// and `stuck` is set.
    bool Route(uv::World& world, BotPad& pad, const std::vector<uv::Selectable*>& widgets, const uv::Selectable& target,
               double now, bool& stuck);
    /// One tap of `button` when the last tap is far enough back; true on the frame it tapped.
    bool Tap(uv::World& world, BotPad& pad, uv::input::GamepadButton button, double now);

    /// The middle of a widget on the screen, pixels from the top-left; false when it has no place.
    static bool Centre(const uv::Component& widget, uv::Vec2& out);

private:
    double nextAt_ = 0;
};
