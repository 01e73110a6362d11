#pragma once
// Drives the interface's keyboard and gamepad focus from the "UI" map: Navigate moves the focus
// (a first step at once, then one every RepeatSeconds while the direction is held, counted in
// unscaled frame time so a paused game still repeats), Submit works the focused widget and Cancel
// runs the focus canvas's back action.
//
// Whenever a new canvas takes the focus (a menu, the pause menu, a panel over the main menu), the
// "UI" map is enabled, so menus work where no player exists. The player's walking states disable
// the map again when they are entered; the navigator leaves that alone until the next canvas takes
// the focus, and without a focus canvas it never moves anything.
#include <optional>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

class InputMapping;

class UINavigator {
public:
    /// Seconds between two steps of a held direction.
    static constexpr float RepeatSeconds = 0.25f;
    /// How far a stick or composite must point along an axis to count as a direction.
    static constexpr float DeadZone = 0.5f;

    /// Adds the handlers to `map`'s "UI" actions; the map must outlive the navigator.
    UINavigator(uv::World& world, InputMapping& map);
    UINavigator(const UINavigator&) = delete;
    UINavigator& operator=(const UINavigator&) = delete;
    /// Takes the handlers off again.
    ~UINavigator();

    /// Once per frame: enables the "UI" map for a canvas that just took the focus and steps a held
    /// direction.
    void Update();

    /// The direction a Navigate value points to, none inside the dead zone (the longer axis wins;
    /// a tie goes to up or down).
    static std::optional<uv::ui::MoveDirection> DirectionOf(uv::Vec2 value);

private:
    void OnNavigate(const uv::input::CallbackContext& context);

    uv::World& world_;
    InputMapping& map_;
    uv::Ref<uv::Canvas> focusCanvas_;
    uv::Vec2 navigate_;
    std::optional<uv::ui::MoveDirection> held_;
    /// A direction pressed since the last frame: a tap let go within the same frame still steps.
    std::optional<uv::ui::MoveDirection> tapped_;
    float heldFor_ = 0;
    uv::ListenerId started_, performed_, canceled_, submit_, cancel_;
};
