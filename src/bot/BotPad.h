#pragma once
// The bot's gamepad: a pad of its own plugged into the world, whose buttons and left stick it sets
// by injected input only. Changes are sent once; a tap presses now and releases on a later frame.
// The right trigger (the ability) is only ever tapped.
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace uv {
class World;
}

class BotPad {
public:
    /// The pad id the bot uses (far from SDL's and the tests' own pads).
    static constexpr int kPad = 7;

    /// Plugs the pad in (once).
    void Connect(uv::World& world);
    /// Holds or releases a button; nothing is sent when it is already so.
    void Hold(uv::World& world, uv::input::GamepadButton button, bool down);
    /// Presses a button; `Frame` releases it on the next frame.
    void Tap(uv::World& world, uv::input::GamepadButton button);
    /// Pulls the right trigger all the way; `Frame` lets it go on the next frame.
    void TapRightTrigger(uv::World& world);
    /// Sets the left stick; nothing is sent when it is already there.
    void Stick(uv::World& world, uv::Vec2 value);
    /// Once a frame, before new orders: releases the taps of the frame before.
    void Frame(uv::World& world);
    /// Everything back to rest.
    void Release(uv::World& world);
    bool Held(uv::input::GamepadButton button) const { return held_[Index(button)]; }
    uv::Vec2 StickValue() const { return stick_; }
    bool RightTriggerPulled() const { return trigger_; }

private:
    static constexpr int kButtons = 14;
    static int Index(uv::input::GamepadButton b) { return static_cast<int>(b); }
    bool connected_ = false;
    bool held_[kButtons] = {};
    bool tapped_[kButtons] = {};
    uv::Vec2 stick_;
    bool trigger_ = false;
};
