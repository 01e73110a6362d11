/*
 * Turns a wish such as pressing a certain widget into single pad taps, spread over repeated calls.
 * Focus steers by the straight direction to the target, while Route plans over the given widgets
 * with FirstFocusStep; both answer true once the target has the focus. Press builds on Focus and
 * ends with the south button. Every tap goes through Tap, whose shared `nextAt_` keeps them apart,
 * so callers call again each frame with a `now` that moves forward.
 */
#include "bot/MenuPilot.h"

#include <cmath>

#include "bot/BotPad.h"
#include "bot/FocusRoute.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

using uv::input::GamepadButton;

namespace {
/// Seconds between two taps.
constexpr double kTapGap = 0.12;

}  // namespace

bool MenuPilot::Centre(const uv::Component& widget, uv::Vec2& out)
{
    const auto* rect = widget.GetObject().GetComponent<uv::RectTransform>();
    if (rect == nullptr) return false;
    const auto corners = rect->ScreenCorners();
    if (!corners) return false;
    // The mean of two opposite corners is the middle, even for a rotated rectangle.
    out = ((*corners)[0] + (*corners)[2]) * 0.5f;
    return true;
}

std::vector<SeenButton> MenuPilot::Buttons(uv::World& world)
{
    std::vector<SeenButton> seen;
    for (uv::Button* button : world.FindAll<uv::Button>(false)) {
        if (!button->IsInteractable() || button->GetObject().IsDestroying()) continue;
        SeenButton b;
        b.button = button;
        if (!Centre(*button, b.centre)) continue;
        for (const uv::Label* label : button->GetObject().GetComponentsInChildren<uv::Label>(false)) {
            if (label->text.empty() || !label->Enabled()) continue;
            if (!b.text.empty()) b.text += ' ';
            b.text += label->text;
        }
        seen.push_back(std::move(b));
    }
    return seen;
}

const SeenButton* MenuPilot::Find(const std::vector<SeenButton>& buttons, const std::string& text)
{
    for (const SeenButton& b : buttons) {
        if (b.text == text) return &b;
    }
    return nullptr;
}

bool MenuPilot::Press(uv::World& world, BotPad& pad, const SeenButton& target, double now)
{
    return target.button != nullptr && Press(world, pad, *target.button, now);
}

bool MenuPilot::Press(uv::World& world, BotPad& pad, const uv::Selectable& target, double now)
{
    if (now < nextAt_) return false;
    // A call that moves the focus has used up its tap, so South follows on a later call.
    if (!Focus(world, pad, target, now)) return false;
    return Tap(world, pad, GamepadButton::South, now);
}

bool MenuPilot::Tap(uv::World& world, BotPad& pad, GamepadButton button, double now)
{
    if (now < nextAt_) return false;
    // One clock serves all buttons: a tap at 10.00 holds back the next, whatever it is, until
    // 10.12.
    nextAt_ = now + kTapGap;
    pad.Tap(world, button);
    return true;
}

bool MenuPilot::Focus(uv::World& world, BotPad& pad, const uv::Selectable& target, double now)
{
    const uv::Selectable* focused = uv::ui::Focused(world);
    // Tested before the clock, so the caller learns of the focus even within the gap after a tap.
    if (focused == &target) return true;
    if (now < nextAt_) return false;
    uv::Vec2 from;
    uv::Vec2 to;
    if (focused == nullptr || !Centre(*focused, from) || !Centre(target, to)) {
        // No focus shown yet: any direction brings it up on the canvas.
        Tap(world, pad, GamepadButton::DpadDown, now);
        return false;
    }
    // Screen y grows downwards.
    const uv::Vec2 d = to - from;
    // The longer axis goes first: an offset of (30, -80) taps Up. Equal lengths count as vertical.
    if (std::fabs(d.x) > std::fabs(d.y)) {
        Tap(world, pad, d.x > 0 ? GamepadButton::DpadRight : GamepadButton::DpadLeft, now);
    } else {
        Tap(world, pad, d.y > 0 ? GamepadButton::DpadDown : GamepadButton::DpadUp, now);
    }
    return false;
}

bool MenuPilot::Route(uv::World& world, BotPad& pad, const std::vector<uv::Selectable*>& widgets,
                      const uv::Selectable& target, double now, bool& stuck)
{
    stuck = false;
    const uv::Selectable* focused = uv::ui::Focused(world);
    if (focused == &target) return true;
    if (now < nextAt_) return false;
    std::vector<uv::Vec2> centres;
    // `centres` never outgrows `widgets`, so this start value still reads as out of range below if
    // the widget isn't found.
    size_t from = widgets.size();
    size_t to = widgets.size();
    for (const uv::Selectable* w : widgets) {
        uv::Vec2 c;
        if (w == nullptr || !Centre(*w, c)) continue;
        // Indices count the entries of `centres`, not of `widgets`, because widgets without a
        // place are skipped.
        if (w == focused) from = centres.size();
        if (w == &target) to = centres.size();
        centres.push_back(c);
    }
    // Also reached when nothing has the focus: unlike Focus, this taps nothing to bring it up.
    if (from >= centres.size() || to >= centres.size()) {
        stuck = true;
        return false;
    }
    const auto step = FirstFocusStep(centres, from, to);
    if (!step) {
        stuck = true;
        return false;
    }
    // Indexed by FocusStep, so the order must match that enum: Left, Right, Up, Down.
    static constexpr GamepadButton kPress[] = {GamepadButton::DpadLeft, GamepadButton::DpadRight, GamepadButton::DpadUp,
                                               GamepadButton::DpadDown};
    Tap(world, pad, kPress[static_cast<int>(*step)], now);
    return false;
}
