#include "input/UINavigator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "input/InputMapping.h"
#include "platform/core/world.h"

using uv::input::CallbackContext;
using uv::ui::MoveDirection;

UINavigator::UINavigator(uv::World& world, InputMapping& map) : world_(world), map_(map)
{
    auto ui = map_.UI();
    auto navigate = [this](const CallbackContext& c) { OnNavigate(c); };
    started_ = ui.Navigate().started.Add(navigate);
    performed_ = ui.Navigate().performed.Add(navigate);
    canceled_ = ui.Navigate().canceled.Add(navigate);
    submit_ = ui.Submit().started.Add([this](const CallbackContext&) { uv::ui::Submit(world_); });
    cancel_ = ui.Cancel().started.Add([this](const CallbackContext&) { uv::ui::Cancel(world_); });
}

UINavigator::~UINavigator()
{
    if (map_.asset() == nullptr) return;
    auto ui = map_.UI();
    ui.Navigate().started.Remove(started_);
    ui.Navigate().performed.Remove(performed_);
    ui.Navigate().canceled.Remove(canceled_);
    ui.Submit().started.Remove(submit_);
    ui.Cancel().started.Remove(cancel_);
}

std::optional<MoveDirection> UINavigator::DirectionOf(uv::Vec2 value)
{
    const float ax = std::fabs(value.x), ay = std::fabs(value.y);
    if (std::max(ax, ay) < DeadZone) return std::nullopt;
    if (ay >= ax) return value.y > 0 ? MoveDirection::Up : MoveDirection::Down;
    return value.x > 0 ? MoveDirection::Right : MoveDirection::Left;
}

void UINavigator::OnNavigate(const CallbackContext& context)
{
    navigate_ = context.phase == uv::input::ActionPhase::Canceled ? uv::Vec2{} : context.ReadValue<uv::Vec2>();
    if (auto direction = DirectionOf(navigate_); direction && direction != held_) tapped_ = direction;
}

void UINavigator::Update()
{
    if (map_.asset() == nullptr) return;
    uv::Canvas* canvas = uv::ui::FocusCanvas(world_);
    if (canvas != focusCanvas_.Get()) {
        focusCanvas_ = canvas;
        if (canvas != nullptr && !map_.UI().enabled()) map_.UI().Enable();
    }

    // A direction held while no canvas has the focus (or the map is off) moves nothing, and the
    // next canvas starts with the first step again.
    const auto direction = canvas != nullptr && map_.UI().enabled() ? DirectionOf(navigate_) : std::nullopt;
    const auto tapped = std::exchange(tapped_, std::nullopt);
    if (direction != held_) {
        held_ = direction;
        heldFor_ = 0;
        if (direction) {
            uv::ui::Navigate(world_, *direction);
        } else if (tapped && canvas != nullptr && map_.UI().enabled()) {
            uv::ui::Navigate(world_, *tapped);
        }
        return;
    }
    if (!direction) {
        // Pressed and let go between two frames: one step all the same.
        if (tapped && canvas != nullptr && map_.UI().enabled()) uv::ui::Navigate(world_, *tapped);
        return;
    }
    heldFor_ += world_.time().unscaledDeltaTime;
    // A small allowance, so that 15 frames of 1/60 s make a quarter of a second.
    constexpr float kAllowance = 1e-4f;
    if (heldFor_ < RepeatSeconds - kAllowance) return;
    // One step per frame at most: a long frame does not jump over several widgets.
    heldFor_ = std::min(heldFor_ - RepeatSeconds, RepeatSeconds);
    uv::ui::Navigate(world_, *direction);
}
