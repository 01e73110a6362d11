#pragma once
// The player's settings: what the settings screen changes and the game applies at start and on
// every change. Each is a whole number in a fixed range, kept in the preference store under
// "Settings.<Name>" and saved at once when it changes; a stored value out of range reads as the
// nearest allowed one, a missing one as its default.
//
// Whoever applies a setting reads it with Get when it starts and listens to Changed for later
// changes (the event names the setting that changed).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event.h"

enum class Setting : uint8_t {
    MusicVolume,           ///< percent, 0–100
    EffectsVolume,         ///< percent, 0–100
    Zoom,                  ///< the camera's pixels per unit; 0 keeps the scene's own
    Quality,               ///< 0 low, 1 medium, 2 high
    Fullscreen,            ///< 0 window, 1 full screen
    ScreenShake,           ///< 0 off, 1 on
    Rumble,                ///< 0 off, 1 on
    TouchControlsSize,     ///< percent of the authored size, 50–150
    TouchControlsOpacity,  ///< percent, 20–100
    InterfaceScale,        ///< percent, 100–200: interface and text
    AttackHold,            ///< 1 Attack acts while held, 0 a press toggles it
    MineHold,              ///< 1 Mine acts while held, 0 a press toggles it
    ShowFps,               ///< 1 the frame counter shows, 0 it does not
};

class Settings {
public:
    struct Range {
        int min;
        int max;
        int fallback;
    };
    static constexpr std::size_t kCount = 13;

    /// The setting's value from the preference store, kept inside its range.
    static int Get(Setting setting);
    /// Stores `value` (brought into range) and saves the store; raises Changed when it differs.
    static void Set(Setting setting, int value);
    /// Every setting back to its default (the key bindings are not touched).
    static void ResetAll();

    static std::string_view Name(Setting setting);
    static std::optional<Setting> FromName(std::string_view name);
    static Range RangeOf(Setting setting);
    /// "Settings.<Name>".
    static std::string Key(Setting setting);

    /// The key and gamepad bindings changed by the player, as overrides of the shipped action map
    /// (a JSON text; empty when nothing is rebound).
    static std::string InputOverrides();
    static void SetInputOverrides(std::string_view json);

    /// Raised after a setting changed (not for the bindings).
    static uv::Event<Setting>& Changed();
    /// Raised after the stored bindings changed.
    static uv::Event<>& InputOverridesChanged();
};
