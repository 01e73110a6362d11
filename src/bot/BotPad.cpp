/*
 * Turns the bot's orders into injected pad input, remembering what was last sent so that a
 * repeated order sends nothing. Taps are marked when pressed and let go by the next call of
 * `Frame`, which therefore has to run before the new orders of a frame.
 */
#include "bot/BotPad.h"

#include "platform/core/world.h"

using uv::input::GamepadButton;

void BotPad::Connect(uv::World& world)
{
    if (connected_) return;
    uv::input::InjectGamepadAdded(world, kPad);
    connected_ = true;
}

void BotPad::Hold(uv::World& world, GamepadButton button, bool down)
{
    const int i = Index(button);
    if (held_[i] == down) return;
    held_[i] = down;
    // A mark left by a tap ends with any change, so `Frame` won't release a later plain hold.
    tapped_[i] = false;
    uv::input::InjectGamepadButton(world, button, down, kPad);
}

void BotPad::Tap(uv::World& world, GamepadButton button)
{
    // A button already down is not marked, so a tap can't cut a hold short.
    if (held_[Index(button)]) return;
    Hold(world, button, true);
    // Marked after the press, since `Hold` clears the mark.
    tapped_[Index(button)] = true;
}

void BotPad::TapRightTrigger(uv::World& world)
{
    if (trigger_) return;
    trigger_ = true;
    uv::input::InjectTrigger(world, uv::input::GamepadTrigger::Right, 1, kPad);
}

void BotPad::Stick(uv::World& world, uv::Vec2 value)
{
    if (value == stick_) return;
    stick_ = value;
    uv::input::InjectStick(world, uv::input::GamepadStick::Left, value, kPad);
}

void BotPad::Frame(uv::World& world)
{
    for (int i = 0; i < kButtons; ++i) {
        if (tapped_[i]) Hold(world, static_cast<GamepadButton>(i), false);
    }
    if (trigger_) {
        trigger_ = false;
        uv::input::InjectTrigger(world, uv::input::GamepadTrigger::Right, 0, kPad);
    }
}

void BotPad::Release(uv::World& world)
{
    Frame(world);
    for (int i = 0; i < kButtons; ++i) Hold(world, static_cast<GamepadButton>(i), false);
    Stick(world, {});
}
