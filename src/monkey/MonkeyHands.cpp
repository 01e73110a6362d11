/*
 * Turns random draws into pad, key and touch input, one frame at a time. Frame first ends the
 * presses that are due, draws a new plan when the old one has run out, lets the plan steer the
 * stick, and then lays random taps, holds, keys and touches over it. Every draw comes from dice_,
 * so adding or reordering draws changes what a seed plays. Wandering, routes and the taps and keys
 * that do not confirm stamp movedAt_, and MayConfirm reads that stamp before a random South, Enter
 * or Space goes out.
 */
#include "monkey/MonkeyHands.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "input/OnScreenButton.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "player/PlayerManager.h"
#include "world/ChestController.h"
#include "world/InteractuableElement.h"
#include "world/LadderController.h"
#include "world/LiftTrigger.h"
#include "world/OreController.h"

using uv::input::GamepadButton;
using uv::input::Key;

namespace {
/// The pad's buttons with how often each is tapped: confirm (south) most, cancel (east) less.
struct Weighted {
    GamepadButton button;
    int weight;
};
// Weights are relative: they add up to 42 here, so South comes up in 10 of 42 taps. TapSomething
// sums them on each call, so an entry can change without touching other code.
constexpr Weighted kTaps[] = {
    {GamepadButton::South, 10},        {GamepadButton::East, 3},     {GamepadButton::West, 5},
    {GamepadButton::North, 5},         {GamepadButton::RightShoulder, 4}, {GamepadButton::Start, 1},
    {GamepadButton::Select, 1},        {GamepadButton::DpadUp, 3},   {GamepadButton::DpadDown, 3},
    {GamepadButton::DpadLeft, 3},      {GamepadButton::DpadRight, 3}, {GamepadButton::LeftShoulder, 1},
};
/// Buttons held for a while: the attack and the mining the player's map may put on them.
constexpr GamepadButton kHolds[] = {GamepadButton::West, GamepadButton::North, GamepadButton::South};
// Picked evenly. A new key that confirms must also be named in TapKey, or it skips the focus
// check.
constexpr Key kKeys[] = {Key::W,      Key::A,      Key::S, Key::D, Key::UpArrow, Key::DownArrow, Key::LeftArrow,
                         Key::RightArrow, Key::Escape, Key::I, Key::J, Key::K,       Key::L,         Key::O,
                         Key::P,      Key::U,      Key::Enter, Key::Space, Key::Tab};

/// Seconds a move of the focus is given to land before a confirm.
constexpr double kFocusSettles = 0.2;

template <class T>
void AddPlaces(uv::World& world, std::vector<uv::Vec2>& places)
{
    // Positions are copied, so a goal outlives the object it came from but does not follow one
    // that moves.
    for (T* c : world.FindAll<T>(false)) {
        if (c->Enabled() && !c->GetObject().IsDestroying()) places.push_back(c->GetObject().Position());
    }
}
}  // namespace

bool MonkeyHands::Quits(const uv::Button& button)
{
    for (const auto& call : button.onClick.calls) {
        if (call.operation == "Quit") return true;
    }
    return false;
}

bool MonkeyHands::MayConfirm(uv::World& world) const
{
    // A focus moved at 10.0 s blocks confirms until 10.2 s, because until then the focus read
    // below may be the old one. With nothing focused, or something other than a button, confirming
    // is allowed.
    if (now_ - movedAt_ < kFocusSettles) return false;
    const auto* focused = dynamic_cast<const uv::Button*>(uv::ui::Focused(world));
    return focused == nullptr || !Quits(*focused);
}

void MonkeyHands::Release(uv::World& world)
{
    pad_.Release(world);
    if (keyDown_ >= 0) uv::input::InjectKey(world, static_cast<Key>(keyDown_), false);
    keyDown_ = -1;
    if (fingerDown_) uv::input::InjectTouch(world, 0, false, {});
    fingerDown_ = false;
}

void MonkeyHands::Frame(uv::World& world, double now)
{
    now_ = now;
    pad_.Connect(world);
    pad_.Frame(world);
    // A key lasts one frame. Letting go before any new press means the same key drawn twice
    // running still gives two presses.
    if (keyDown_ >= 0) {
        uv::input::InjectKey(world, static_cast<Key>(keyDown_), false);
        keyDown_ = -1;
    }
    if (fingerDown_ && now >= fingerUp_) {
        uv::input::InjectTouch(world, 0, false, {});
        fingerDown_ = false;
    }
    // A hold has its own clock and can outlast the plan it began in, even running on into a route.
    if (heldButton_ >= 0 && now >= heldUntil_) {
        pad_.Hold(world, static_cast<GamepadButton>(heldButton_), false);
        heldButton_ = -1;
    }
    if (now >= planUntil_) NewPlan(world, now);
    switch (plan_) {
    case Plan::Wander: Wander(world); break;
    case Plan::Seek: Seek(world); break;
    case Plan::Route: Route(world, now); break;
    case Plan::Rest: pad_.Stick(world, {}); break;
    }
    // Stray taps would pull the focus away from the route's button. The chances are per frame: at
    // 60 frames a second, 0.06 gives about 3.6 taps a second.
    if (plan_ != Plan::Route) {
        if (dice_.Chance(0.06)) TapSomething(world);
        if (heldButton_ < 0 && dice_.Chance(0.004)) {
            const GamepadButton hold = kHolds[dice_.Below(std::size(kHolds))];
            if (hold != GamepadButton::South || MayConfirm(world)) {
                heldButton_ = static_cast<int>(hold);
                heldUntil_ = now + dice_.Range(0.5, 4);
                pad_.Hold(world, hold, true);
            }
        }
        if (dice_.Chance(0.004)) pad_.TapRightTrigger(world);
    }
    if (dice_.Chance(0.01)) TapKey(world);
    if (!fingerDown_ && dice_.Chance(0.003)) Touch(world, now);
}

void MonkeyHands::NewPlan(uv::World& world, double now)
{
    // The limits are cumulative: 45% wander, 25% seek, 18% route, 12% rest. A roll of 0.8 fails
    // the first two tests and becomes a route.
    const double roll = dice_.Unit();
    hasGoal_ = false;
    routeTarget_ = {};
    if (roll < 0.45) {
        plan_ = Plan::Wander;
        const double angle = dice_.Range(0, 2 * std::numbers::pi);
        const float push = static_cast<float>(dice_.Range(0.5, 1));
        direction_ = {static_cast<float>(std::cos(angle)) * push, static_cast<float>(std::sin(angle)) * push};
        planUntil_ = now + dice_.Range(0.3, 3);
    } else if (roll < 0.7) {
        plan_ = Plan::Seek;
        std::vector<uv::Vec2> places;
        AddPlaces<InteractuableElement>(world, places);
        AddPlaces<LiftTrigger>(world, places);
        AddPlaces<LadderController>(world, places);
        AddPlaces<ChestController>(world, places);
        AddPlaces<OreController>(world, places);
        // With no place found the plan stays Seek without a goal, and the stick rests until the
        // plan runs out.
        if (!places.empty()) {
            goal_ = places[dice_.Below(places.size())];
            hasGoal_ = true;
        }
        planUntil_ = now + dice_.Range(2, 6);
    } else if (roll < 0.88) {
        plan_ = Plan::Route;
        std::vector<SeenButton> buttons = MenuPilot::Buttons(world);
        std::erase_if(buttons, [](const SeenButton& b) { return Quits(*b.button); });
        if (!buttons.empty()) routeTarget_ = buttons[dice_.Below(buttons.size())].button;
        planUntil_ = now + dice_.Range(1, 3);
    } else {
        plan_ = Plan::Rest;
        planUntil_ = now + dice_.Range(0.1, 1);
    }
}

void MonkeyHands::Wander(uv::World& world)
{
    // Compared before the stick is set, and stamped only on a change; stamping each frame would
    // block confirms for the whole walk.
    if (!(pad_.StickValue() == direction_)) Moved();
    pad_.Stick(world, direction_);
}

void MonkeyHands::Seek(uv::World& world)
{
    const PlayerManager* pm = PlayerManager::current();
    if (!hasGoal_ || pm == nullptr) {
        pad_.Stick(world, {});
        return;
    }
    const uv::Vec2 to = goal_ - pm->GetObject().Position();
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    // Close enough counts as arrived, which also keeps the division below away from zero. A goal 3
    // right and 4 up has length 5 and gives the stick (0.6, 0.8).
    if (length < 0.6f) {
        pad_.Stick(world, {});
        return;
    }
    pad_.Stick(world, {to.x / length, to.y / length});
}

void MonkeyHands::Route(uv::World& world, double now)
{
    pad_.Stick(world, {});
    uv::Button* target = routeTarget_.Get();
    // The target can vanish or be switched off while the route runs. Setting planUntil_ to now
    // makes the next frame draw a new plan.
    if (target == nullptr || !target->IsInteractable() || !target->GetObject().ActiveInHierarchy()) {
        planUntil_ = now;
        return;
    }
    // Stamped on every frame of the route, so random confirms stay blocked for a moment after it
    // ends.
    Moved();
    if (menu_.Press(world, pad_, *target, now)) planUntil_ = now;
}

void MonkeyHands::TapSomething(uv::World& world)
{
    int total = 0;
    for (const Weighted& w : kTaps) total += w.weight;
    // The pick is in 0 to 41 and each weight is taken off until it goes negative. A pick of 11
    // leaves 1 after South, then -2 after East, so East is tapped.
    int pick = static_cast<int>(dice_.Below(static_cast<uint64_t>(total)));
    for (const Weighted& w : kTaps) {
        pick -= w.weight;
        if (pick >= 0) continue;
        // A refused South taps nothing this time; there is no second draw.
        if (w.button == GamepadButton::South && !MayConfirm(world)) return;
        if (w.button != GamepadButton::South) Moved();
        pad_.Tap(world, w.button);
        return;
    }
}

void MonkeyHands::TapKey(uv::World& world)
{
    const Key key = kKeys[dice_.Below(std::size(kKeys))];
    const bool confirms = key == Key::Enter || key == Key::Space;
    if (confirms && !MayConfirm(world)) return;
    if (!confirms) Moved();
    uv::input::InjectKey(world, key, true);
    keyDown_ = static_cast<int>(key);
}

void MonkeyHands::Touch(uv::World& world, double now)
{
    std::vector<uv::Vec2> spots;
    for (OnScreenButton* control : world.FindAll<OnScreenButton>(false)) {
        uv::Vec2 at;
        if (control->Enabled() && MenuPilot::Centre(*control, at)) spots.push_back(at);
    }
    for (const SeenButton& b : MenuPilot::Buttons(world)) {
        if (!Quits(*b.button)) spots.push_back(b.centre);
    }
    if (spots.empty()) return;
    const uv::Vec2 at = spots[dice_.Below(spots.size())];
    // Screen pixels from the top-left; the devices take points from the bottom-left.
    const float height = static_cast<float>(uv::render::ScreenSize().h);
    // On a screen 1080 high, a spot at y 200 from the top is sent as 880.
    uv::input::InjectTouch(world, 0, true, {at.x, height - at.y});
    fingerDown_ = true;
    fingerUp_ = now + dice_.Range(0.05, 0.4);
}
