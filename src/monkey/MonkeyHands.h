#pragma once
// What the monkey does with its hands: random input through the devices only, never a call into
// the game. A pad of its own (the bot's BotPad) for the stick and the buttons, now and then a key of
// the keyboard, now and then a finger on an on-screen control or a button. Its choices are biased
// so it gets somewhere: a direction is held for a while, confirm is pressed more than cancel, a
// prop, a ladder or a rock is walked to now and then, and now and then a button on the screen is
// reached the way the bot's menu pilot does it. It never presses the main menu's Quit: that would
// end the run it is there to make long.
#include <cstdint>
#include <string>

#include "bot/BotPad.h"
#include "bot/MenuPilot.h"
#include "monkey/MonkeyDice.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace uv {
class World;
}

class MonkeyHands {
public:
    explicit MonkeyHands(uint64_t seed) : dice_(seed) {}
    /// Once a frame: lets go of the last frame's taps and makes this frame's moves.
    void Frame(uv::World& world, double now);
    /// Everything let go (the end of the run).
    void Release(uv::World& world);
    /// The main menu's Quit button (a click calls the menu's Quit).
    static bool Quits(const uv::Button& button);

private:
    enum class Plan { Wander, Seek, Route, Rest };
    void NewPlan(uv::World& world, double now);
    void Wander(uv::World& world);
    void Seek(uv::World& world);
    void Route(uv::World& world, double now);
    void TapSomething(uv::World& world);
    void TapKey(uv::World& world);
    void Touch(uv::World& world, double now);
    /// The pad's south button and the keyboard's Enter, unless the focus is on Quit or may still
    /// be on its way there (a move of the focus lands a frame or two after its press).
    bool MayConfirm(uv::World& world) const;
    void Moved() { movedAt_ = now_; }

    MonkeyDice dice_;
    BotPad pad_;
    MenuPilot menu_;
    Plan plan_ = Plan::Rest;
    double planUntil_ = 0;
    uv::Vec2 direction_;
    uv::Vec2 goal_;
    bool hasGoal_ = false;
    /// The button a route goes to, while the plan is Route.
    uv::Ref<uv::Button> routeTarget_;
    /// A held button (attack, mine) and until when.
    int heldButton_ = -1;
    double heldUntil_ = 0;
    /// Keys pressed the frame before, released now.
    int keyDown_ = -1;
    /// A finger on the screen and when it lifts.
    bool fingerDown_ = false;
    double now_ = 0;
    /// When a press last could move the focus.
    double movedAt_ = -1;
    double fingerUp_ = 0;
};
